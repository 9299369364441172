#pragma once
// A follower that jumps to the player every 2 s while the player's root object is
// active.
#include "engine/engine.h"

class PlayerController;

class position : public eng::Behaviour {
  ENG_TYPE(position)

  eng::Ref<::PlayerController> PlayerController;

  void start() override;

 private:
  eng::Routine segue();
};
