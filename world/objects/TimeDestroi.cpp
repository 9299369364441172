/*
 * Counts a timer down in physics steps, refreshes the ground probe alongside it, and destroys the
 * object once the timer is spent, the probe touches and the player's equipped slot holds something
 * else.
 */
#include "world/objects/TimeDestroi.h"

#include "player/PlayerController.h"

namespace {
constexpr float kProbeRadius = 0.06f;
}

ENG_REFLECT(TimeDestroi) {
  r.field("TempoParaDestruir", &TimeDestroi::TempoParaDestruir);
  r.field("Ground", &TimeDestroi::Ground);
  r.field("GroundPosition", &TimeDestroi::GroundPosition);
  r.field("wathIsGround", &TimeDestroi::wathIsGround);
}

void TimeDestroi::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!GroundPosition)
    eng::warnOnce(eng::str("TimeDestroi:", gameObject().serial()),
                  eng::str("TimeDestroi on '", gameObject().name, "': no GroundPosition; it probes at its own place"));
}

void TimeDestroi::fixedUpdate() {
  const eng::Vec3 at = GroundPosition ? GroundPosition->position() : transform().position();
  Ground = eng::Physics2D::overlapCircle(at.xy(), kProbeRadius, wathIsGround.value) != nullptr;
  TempoParaDestruir -= eng::Time::fixedDeltaTime;
  // The timer keeps falling below zero, so a box carried or airborne at expiry goes on the first
  // later step that passes both tests.
  if (TempoParaDestruir > 0) return;
  const bool carried = PlayerController && PlayerController->slotEquipado.get() == &gameObject();
  if (!carried && Ground) eng::destroy(&gameObject());
}
