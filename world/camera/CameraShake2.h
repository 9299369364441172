#pragma once
// A stand-alone jitter of one transform's local position: while `shakeDuration` is
// above 0 the transform sits at a random point within `shakeAmount` of its rest
// position, and the time runs down by the scaled frame time times `decreaseFactor`;
// then it returns to rest.
#include "engine/engine.h"

class CameraShake2 : public eng::Behaviour {
  ENG_TYPE(CameraShake2)

  eng::Ref<eng::Transform> camTransform;  // none: this object's
  float shakeDuration = 0;                // seconds left
  float shakeAmount = 0.7f;               // radius of the jitter
  float decreaseFactor = 1.0f;
  eng::Vec3 originalPos;                  // the rest position, taken when enabled

  void awake() override;
  void onEnable() override;
  void update() override;
};
