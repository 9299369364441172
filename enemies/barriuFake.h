#pragma once
// The fake barrel: the first time the player enters its trigger it plays "barriu_fake"
// ("chama"); 0.6 s later a copy of `spawn` stands at its place with its local rotation,
// listed in the game controller's `ObjetosTemporarios`, and the barrel removes itself.
// Without its enemy template the barrel plays its clip and stays (one warning).
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class _GameController;

class barriuFake : public eng::Behaviour {
  ENG_TYPE(barriuFake)

  eng::Ref<eng::Prefab> spawn;
  eng::Ref<eng::Animator> animacao;                // its own, taken at start
  bool loop = false;                               // already triggered
  eng::Ref<::_GameController> _GameController;     // found at start

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  eng::Routine chama();
};
