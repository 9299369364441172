#pragma once
// Keeps the interface portrait in the player's sheet: each time it is switched on, the
// reSkinUI on its object shows the game controller's `spriteNamedoPlayer`.
#include "engine/engine.h"

class _GameController;
class reSkinUI;

class skin_ui : public eng::Behaviour {
  ENG_TYPE(skin_ui)

  eng::Ref<::reSkinUI> reSkin;  // the reSkinUI on the same object, taken at creation
  eng::Ref<::_GameController> _GameController;  // found at creation

  void awake() override;
  void onEnable() override;
};
