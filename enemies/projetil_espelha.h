#pragma once
// The bouncing fireball. Made facing right (a positive horizontal scale) it is pushed
// off forwards and up at its start; each time it lands on wathIsGround it bounces on,
// at most once a second (a second landing within the second only rolls on).
// "espelha" turns it to the left and pushes it that way; a fireball turned before its
// start gets no second push from the start.
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

class projetil_espelha : public eng::Behaviour {
  ENG_TYPE(projetil_espelha)

  eng::Ref<eng::Rigidbody2D> projetilRB;
  bool ground = false;
  eng::LayerMask wathIsGround;
  eng::Ref<eng::Animator> projetilAnimation;
  bool loop = false;  // a bounce happened less than 1 s ago
  float speed = 50;   // horizontal force of a push

  void start() override;
  void fixedUpdate() override;

  void espelha();
  void slow() { loop = false; }
};
