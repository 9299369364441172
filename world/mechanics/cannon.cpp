#include "world/mechanics/cannon.h"

#include <cmath>

#include "core/_GameController.h"
#include "world/camera/CameraShake.h"

namespace {
constexpr float kTurnShare = 0.005f;  // of the way to the aim, per physics step
constexpr float kButtonHeld = 3.0f;   // a firing button stays down this long after
// The rumble of a shot: low and high motor amplitude and frequency, seconds.
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kRumbleFrequency = 200.0f;
constexpr float kRumbleTime = 0.3f;

// A share of the way from one angle to another, the short way round: angles read back
// in [0, 360) would never meet an aim outside it (-90, 450), and the barrel would turn on.
float turnTowards(float from, float to, float share) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return from + delta * share;
}
}  // namespace

ENG_REFLECT(cannon) {
  r.field("buttonAnimation", &cannon::buttonAnimation);
  r.field("cannonAnimation", &cannon::cannonAnimation);
  r.field("CannonRotation", &cannon::CannonRotation);
  r.field("angle", &cannon::angle);
  r.field("ativo", &cannon::ativo);
  r.field("fire", &cannon::fire);
  r.field("CameraShake", &cannon::CameraShake);
  r.method("delay", &cannon::delay);
}

void cannon::start() {
  buttonAnimation = gameObject().getComponent<eng::Animator>();
  if (!buttonAnimation) eng::logWarning("cannon on '", gameObject().name, "': no animator for the button");
}

void cannon::fixedUpdate() {
  if (!ativo || !CannonRotation) return;
  const eng::Vec3 own = transform().eulerAngles();
  const eng::Vec3 aim{own.x, angle, own.z};
  const eng::Vec3 now = CannonRotation->eulerAngles();
  CannonRotation->setEulerAngles({turnTowards(now.x, aim.x, kTurnShare), turnTowards(now.y, aim.y, kTurnShare),
                                  turnTowards(now.z, aim.z, kTurnShare)});
}

void cannon::onTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("Player") || !buttonAnimation) return;
  if (buttonAnimation->isCurrentState("button_down")) return;
  ativo = true;
  buttonAnimation->play("button_down");
  if (!fire || !cannonAnimation || !cannonAnimation->isCurrentState("cannon_idle")) return;
  cannonAnimation->play("cannon_fire");
  if (CameraShake) CameraShake->shake();
  if (_GameController* gc = _GameController::instance.get())
    gc->StartVibration(kRumbleAmplitude, kRumbleFrequency, kRumbleAmplitude, kRumbleFrequency, kRumbleTime);
}

void cannon::onTriggerExit2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (fire) {
    stopRoutine("delay");
    startRoutine("delay");
  } else {
    ativo = false;
    if (buttonAnimation) buttonAnimation->play("button_up");
  }
}

eng::Routine cannon::delay() {
  co_await eng::wait(kButtonHeld);
  ativo = false;
  if (buttonAnimation) buttonAnimation->play("button_up");
  if (cannonAnimation) cannonAnimation->play("cannon_idle");
}
