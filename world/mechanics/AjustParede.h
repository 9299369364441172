#pragma once
// A wall nudge: while the player touches it, the player is moved by `up` (or, when that
// is 0, by `right`) every physics step.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class AjustParede : public eng::Behaviour {
  ENG_TYPE(AjustParede)

  float up = 0;     // units added to y per physics step
  float right = 0;  // units added to x per physics step, when up is 0

  void onTriggerStay2D(eng::Collider2D& other) override;

 private:
  float nudgedAt_ = -1;  // the physics step of the last nudge (a player may touch with several colliders)
};
