/*
 * Jitters one transform around a rest position sampled on enable, then rewrites that position
 * every frame once the time is spent.
 */
#include "world/camera/CameraShake2.h"

#include "engine/platform/random.h"

ENG_REFLECT(CameraShake2) {
  r.field("camTransform", &CameraShake2::camTransform);
  r.field("shakeDuration", &CameraShake2::shakeDuration);
  r.field("shakeAmount", &CameraShake2::shakeAmount);
  r.field("decreaseFactor", &CameraShake2::decreaseFactor);
}

void CameraShake2::awake() {
  if (!camTransform) camTransform = &transform();
}

void CameraShake2::onEnable() {
  if (camTransform) originalPos = camTransform->localPosition();
}

void CameraShake2::update() {
  if (!camTransform) return;
  if (shakeDuration > 0) {
    camTransform->setLocalPosition(originalPos + eng::Random::insideUnitSphere() * shakeAmount);
    // With `decreaseFactor` 2, a `shakeDuration` of 1 lasts half a second of scaled time.
    shakeDuration -= eng::Time::deltaTime * decreaseFactor;
  } else {
    shakeDuration = 0;
    camTransform->setLocalPosition(originalPos);
  }
}
