#pragma once
// The beast's hand: each frame it holds the player at its own x (the player's y and z
// kept), until it is removed.
#include "engine/engine.h"

class PlayerController;

class mao : public eng::Behaviour {
  ENG_TYPE(mao)

  eng::Ref<::PlayerController> PlayerController;  // found at start

  void start() override;
  void update() override;
};
