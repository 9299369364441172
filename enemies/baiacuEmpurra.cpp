/*
 * Shifts the player sideways a little on each physics step of contact, choosing the side anew each
 * time.
 */
#include "enemies/baiacuEmpurra.h"

#include "player/PlayerController.h"

namespace {
constexpr float kPush = 0.7f;  // units per second of contact
}  // namespace

ENG_REFLECT(baiacuEmpurra) { r.field("inimigoPosition", &baiacuEmpurra::inimigoPosition); }

void baiacuEmpurra::start() { PlayerController = eng::rt().findObjectOfType<::PlayerController>(); }

void baiacuEmpurra::onTriggerStay2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (!PlayerController) return warnMissing("player (nobody is pushed)");
  if (!inimigoPosition) return warnMissing("inimigoPosition (no side to push away from)");
  // Fish at x 5 and collider at x 3 give -1; equal x gives +1.
  const float away = inimigoPosition->position().x > other.transform().position().x ? -1.0f : 1.0f;
  // The side comes from the touching collider, but the object moved is the one holding
  // PlayerController, which need not be the same.
  eng::Transform& p = PlayerController->transform();
  eng::Vec3 at = p.position();
  at.x += away * kPush * eng::Time::fixedDeltaTime;
  p.setPosition(at);
}

void baiacuEmpurra::warnMissing(const char* what) const {
  eng::warnOnce(eng::str("baiacuEmpurra:", gameObject().serial(), ":", what),
                eng::str("current '", gameObject().name, "': no ", what));
}
