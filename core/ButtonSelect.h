#pragma once
// A menu button's panel switching. Here: the save confirmation's cancel, which closes
// the confirmation and hands control back.
#include <vector>

#include "engine/engine.h"

class ButtonSelect : public eng::Behaviour {
  ENG_TYPE(ButtonSelect)

  // [0] the menu pointer, [1] the panel a switch shows, [2] the panel a switch hides
  // (the button's own panel), [3] the fade object.
  std::vector<eng::Ref<eng::GameObject>> obj;

  // Hides obj[2], shows obj[1], closes the save confirmation and sets GAMEPLAY.
  void CancelSave();
  // The same, 0.1 s later.
  eng::Routine tempo2();

 private:
  void show(size_t index, bool on) const;
};
