#pragma once
// Lifts an object (a box) out of a collider named "colisor" it sinks into: each frame a
// ray of `RayH` + 0.1 straight down from `rayPivo` against `layerGround` takes every
// collider it meets, the one it starts inside too, and each "colisor" among them
// raises the object by `force`.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class wallAdjust_Objects : public eng::Behaviour {
  ENG_TYPE(wallAdjust_Objects)

  eng::LayerMask layerGround;
  float RayH = 0.08f;
  float force = 0.1f;
  eng::Ref<eng::Transform> rayPivo;  // its own place when not set

  void update() override;
};
