/*
 * Runs a fuse from start and then sets off the whole blast in one go: rumble, two spawned objects,
 * camera shake and its own delayed removal. Rumble and shake are skipped when their targets are
 * absent.
 */
#include "enemies/bomba.h"

#include "core/_GameController.h"
#include "enemies/enemyFx.h"
#include "world/camera/CameraShake.h"

namespace {
// The rumble: low and high motor amplitude and frequency, seconds.
constexpr float kRumbleAmplitude = 0.5f;
constexpr float kRumbleFrequency = 200;
constexpr float kRumbleTime = 0.3f;
constexpr float kDamageAreaLife = 0.1f;
constexpr float kExplosionLife = 2.0f;
constexpr float kBombLinger = 0.1f;  // the bomb goes this long after the blast
}  // namespace

ENG_REFLECT(bomba) {
  r.field("FXexplosion", &bomba::FXexplosion);
  r.field("DamageArea", &bomba::DamageArea);
  r.field("time", &bomba::time);
  r.method("tempo", &bomba::tempo);
}

void bomba::start() {
  startRoutine("tempo");
  CameraShake = eng::rt().findObjectOfType<::CameraShake>();
}

eng::Routine bomba::tempo() {
  co_await eng::wait(time);
  // Looked up when the fuse ends, not at start, so a controller that appears during the wait is
  // still used.
  if (::_GameController* gc = ::_GameController::instance.get())
    gc->StartVibration(kRumbleAmplitude, kRumbleFrequency, kRumbleAmplitude, kRumbleFrequency, kRumbleTime);
  // Also read after the wait, so a bomb that has moved explodes at its current place.
  const eng::Vec3 at = transform().position();
  const eng::Quat rotation = transform().localRotation();
  enemyFx::spawn(FXexplosion, at, rotation, kExplosionLife, gameObject(), "FXexplosion");
  enemyFx::spawn(DamageArea, at, rotation, kDamageAreaLife, gameObject(), "DamageArea");
  if (CameraShake) CameraShake->shake();
  eng::destroy(&gameObject(), kBombLinger);
}
