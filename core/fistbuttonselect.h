#pragma once
// Selects a panel's first button each time the panel is shown, a moment later (in real
// time, so also while time stands still). Handheld devices have no menu focus: there it
// does nothing.
#include "engine/engine.h"
#include "engine/ui/selectable.h"

class fistbuttonselect : public eng::Behaviour {
  ENG_TYPE(fistbuttonselect)

  eng::Ref<eng::ui::Selectable> buttonselect;  // the button to select
  bool mobile = false;                          // read each time it is shown

  void onEnable() override;
  eng::Routine selectfirst();
};
