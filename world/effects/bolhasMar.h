#pragma once
// Sea bubbles near the player: the bubble effect is shown at the player's place for
// 4 to 7 whole seconds, then restarted wherever the player is by then.
#include "engine/engine.h"

class PlayerController;

class bolhasMar : public eng::Behaviour {
  ENG_TYPE(bolhasMar)

  eng::Ref<eng::GameObject> Objeto;  // the bubble effect
  eng::Ref<::PlayerController> PlayerController;  // found when enabled

  void onEnable() override;

 private:
  eng::Routine loop();
};
