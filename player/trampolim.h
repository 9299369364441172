#pragma once
// The trampoline the gift box opens into, with the pig riding it. The player falling
// onto it (faster than 1 unit per second) starts one bounce: its launch object
// (`PlayableAsset`, scene data that throws the player up) comes on, the plank and the
// pig play their jump, the pig is let go for 0.7 s of launching and 0.5 s of landing,
// and then the player's trampoline is removed. Idle, it goes by itself from 5 s after
// its creation; never in the middle of a bounce.
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class trampolim : public eng::Behaviour {
  ENG_TYPE(trampolim)

  eng::Ref<eng::GameObject> porco;  // the pig
  eng::Ref<eng::Transform> porcoPosition;
  bool porcogruda = true;  // the pig is held at porcoPosition; the first bounce lets it go
  int ativo = 0;           // 0 idle, 1 launching, 2 landing
  eng::Ref<eng::Animator> porcoAnimation;  // taken at creation
  eng::Ref<eng::Animator> tabuaAnimation;  // the plank's, on the root, taken at creation
  eng::Ref<eng::GameObject> PlayableAsset;
  eng::Ref<::PlayerController> PlayerController;  // by type; then the bouncing player's

  void awake() override;
  void update() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  eng::Routine ativa();
  void destroi();

 private:
  void play(const eng::Ref<eng::Animator>& a, const char* state, const char* what);
  double createdAt_ = 0;
};
