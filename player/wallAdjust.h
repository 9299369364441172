#pragma once
// Pushes the player out of walls and floors it has sunk into: each frame three rays
// from `rayPivo` against `layerGround`, `RayH` to either side and `RayH` + 0.1 down. A
// hit on the left moves the player `force` to the right, one on the right `force` to
// the left (a wall on both sides: the two cancel), and one below lifts it by `force`,
// except while it rises or falls in its jump states. A ray that starts inside a wall
// reports it. Acts on the player through PlayerController::instance.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class wallAdjust : public eng::Behaviour {
  ENG_TYPE(wallAdjust)

  eng::Ref<eng::Transform> rayPivo;  // where the rays start
  float RayH = 0.08f;                // side rays; the down ray is 0.1 longer
  float force = 0.1f;                // units a frame, per direction
  eng::LayerMask layerGround;        // walls and floors

  void update() override;

 private:
  bool hits(eng::Vec2 from, eng::Vec2 direction, float length) const;
};
