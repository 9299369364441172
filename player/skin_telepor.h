#pragma once
// Keeps the teleporting player figure in the player's sheet: at creation and each time
// it is switched on, its swapper shows the game controller's `spriteNamedoPlayer`.
#include "engine/engine.h"

class _GameController;
class reSkin;

class skin_telepor : public eng::Behaviour {
  ENG_TYPE(skin_telepor)

  eng::Ref<::reSkin> reSkin;  // the swapper on the same object
  eng::Ref<::_GameController> _GameController;  // found at creation

  void awake() override;
  void onEnable() override;
};
