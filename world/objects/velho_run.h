#pragma once
// The freed prisoner: a hop at start, then it runs at `Speed` (its vertical motion its
// own) until the cage's timer removes it.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class velho_run : public eng::Behaviour {
  ENG_TYPE(velho_run)

  float Speed = 2;
  eng::Ref<eng::Rigidbody2D> rb;  // its own when not set

  void start() override;
  void fixedUpdate() override;
};
