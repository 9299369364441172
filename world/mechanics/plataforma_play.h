#pragma once
// A platform that starts its animation once the player stands still on it.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class plataforma_play : public eng::Behaviour {
  ENG_TYPE(plataforma_play)

  eng::Ref<eng::Animator> Animator;
  std::string AnimationIdle;
  std::string Animationplay;
  eng::Ref<eng::Collider2D> colisao;  // not read
  eng::Ref<::PlayerController> PlayerController;  // found by type at start

  void start() override;
  void onCollisionStay2D(const eng::Collision2D& c) override;
};
