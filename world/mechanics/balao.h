#pragma once
// A bounce balloon: the player touching it is thrown up ("pula").
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;
class AudioController;

class balao : public eng::Behaviour {
  ENG_TYPE(balao)

  eng::Ref<eng::Animator> balaoAnimation;
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::AudioController> AudioController;    // found by type at start

  void start() override;
  void onCollisionEnter2D(const eng::Collision2D& c) override;

  eng::Routine pula();
};
