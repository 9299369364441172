#pragma once
// The scripted walk: while the static switch `move` is on, the game is held out of free
// play and the grounded player walks on its own, facing left, at 2 units a second toward
// `target` - 1 (it then swings to and fro about that point until the switch is cleared).
// A player in the air only lands first. Sits on the player object.
#include "engine/anim/animator.h"
#include "engine/engine.h"

class _GameController;
class PlayerController;

class AutoMove : public eng::Behaviour {
  ENG_TYPE(AutoMove)

  static bool move;  // the walk is on
  float target = 0;  // the x it heads for
  eng::Ref<eng::Animator> anin;                       // the player's, on this object
  eng::Ref<::PlayerController> PlayerController;      // on this object
  eng::Ref<::_GameController> _GameController;        // found by type
  eng::Vec3 userDirection{1, 0, 0};

  void start() override;
  void fixedUpdate() override;
};
