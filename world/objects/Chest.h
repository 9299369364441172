#pragma once
// A chest, opened once: by a sword hit (a collider tagged "espada", which also switches
// its own collider off and leaves `fxSword` for 1 s) or by the interaction message
// "interacao" that the player sends every frame while facing it. Both start the routine
// "interacao": the first run plays "open", 0.7 s later throws `loot` up, 0.5 s later
// stops the loot where it is (kinematic) and removes it 1 s after; every later run ends
// at once. A loot already collected or without a body is skipped.
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class Chest : public eng::Behaviour {
  ENG_TYPE(Chest)

  eng::Ref<eng::Animator> boxanimation;  // its own, taken at start
  eng::Ref<eng::Prefab> loot;
  eng::Ref<eng::Prefab> fxSword;
  bool colisao = true;  // not yet opened

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  eng::Routine interacao();
};
