/*
 * Runs its whole effect at the moment of enabling: the rumble comes first and needs only a game
 * controller, so it is felt even when there is nothing to throw.
 */
#include "enemies/porrete_up.h"

#include "core/_GameController.h"

namespace {
constexpr const char* kThrown = "obj_up";
constexpr eng::Vec2 kThrowForce{0, 6000};
// The rumble: low and high motor amplitude and frequency, seconds.
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kRumbleFrequency = 200;
constexpr float kRumbleTime = 0.3f;
}  // namespace

ENG_REFLECT(porrete_up) { r.field("ObRb", &porrete_up::ObRb); }

void porrete_up::onEnable() {
  if (::_GameController* gc = ::_GameController::instance.get())
    gc->StartVibration(kRumbleAmplitude, kRumbleFrequency, kRumbleAmplitude, kRumbleFrequency, kRumbleTime);
  eng::GameObject* thrown = eng::rt().find(kThrown);
  if (!thrown) {
    eng::warnOnce(eng::str("porrete_up:", gameObject().serial()),
                  eng::str("porrete_up on '", gameObject().name, "': no object '", kThrown, "' to throw"));
    return;
  }
  // Taken afresh at each throw; an object without a body leaves the reference empty and the push
  // is skipped.
  ObRb = thrown->getComponent<eng::Rigidbody2D>();
  if (ObRb) ObRb->addForce(kThrowForce);
}
