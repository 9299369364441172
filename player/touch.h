#pragma once
// The legacy pad side: while the pointer is over the left or right half of the pad the
// player's horizontal input points that way, and it returns to 0 when the pointer
// leaves. The player's frame step rewrites its input every frame outside attacks, so
// the value lasts only until then.
#include "engine/engine.h"
#include "engine/ui/selectable.h"

class PlayerController;

class touch : public eng::Behaviour, public eng::ui::PointerHandler {
  ENG_TYPE(touch)

  bool Esquerda = false;  // the left side
  bool Direita = false;   // the right side
  bool jump = false;      // read by nothing
  eng::Ref<::PlayerController> PlayerController;  // found by type at start-up

  void start() override;
  void onPointerEnter() override;
  void onPointerExit() override;
};
