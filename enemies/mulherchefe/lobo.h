#pragma once
// The beast the sorceress summons. When a trigger contact with the "Player"-tagged
// collider begins, while the player has life and is not blinking, it seizes the player:
// a seizing effect `fx` (3 s) and the hand `mao` (6 s, named "mao", which pins the
// player's x) appear at the player, and "pegou" holds the player: stopped, attack and
// dash ended, animation "none", sprite hidden, body still, the beast's child `filho`
// removed; 6 s later the player shows again, plays "idle" and may move.
//
// The beast is removed 7 s after it was summoned, whatever it is doing: when it goes
// (or is switched off) while it holds the player, the player is let go at once in the
// same way, so that a seize late in its life never leaves the player hidden and frozen.
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class _GameController;
class PlayerController;

class lobo : public eng::Behaviour {
  ENG_TYPE(lobo)

  eng::Ref<eng::Prefab> fx;    // the seizing effect
  eng::Ref<eng::Prefab> mao;   // the hand, carrying a `mao`
  eng::Ref<eng::GameObject> filho;  // removed when it seizes
  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<::_GameController> _GameController;    // found at start
  eng::Ref<eng::Animator> anim;                   // the player's, taken at start

  void start() override;
  void onDisable() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  eng::Routine pegou();
  // Whether it holds the player now.
  bool holding() const { return holding_; }

 private:
  void letGo();
  bool holding_ = false;
};
