#pragma once
// Removes a dropped object once its time has run out, in the first physics step in
// which it rests on the ground (a circle of 0.06 at `GroundPosition` touches
// `wathIsGround`) and the player is not carrying it. The time counts physics steps.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class TimeDestroi : public eng::Behaviour {
  ENG_TYPE(TimeDestroi)

  float TempoParaDestruir = 3;  // seconds left
  bool Ground = false;
  eng::Ref<eng::Transform> GroundPosition;  // the ground probe (its own place when not set)
  eng::LayerMask wathIsGround;
  eng::Ref<::PlayerController> PlayerController;  // found by type

  void start() override;
  void fixedUpdate() override;
};
