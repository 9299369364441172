#pragma once
// A multi-touch button of the on-screen touch panel: a finger that goes down where this
// button is the topmost interface element fires ButtonPressed, and the same finger's
// lift fires ButtonReleased wherever it happens, so a finger that slides off the button
// still lets it go. A finger that went down elsewhere and is lifted over the button
// fires ButtonReleased too. Fingers are taken one by one, so several buttons can be
// held at once.
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/selectable.h"

class UIButtonTouch : public eng::Behaviour {
  ENG_TYPE(UIButtonTouch)

  std::vector<eng::ui::UICall> ButtonPressed;   // a finger went down on the button
  std::vector<eng::ui::UICall> ButtonReleased;  // a finger was lifted on the button

  // The finger handlers live while the button is enabled, so a button re-enabled any
  // number of times still fires once per finger.
  void onEnable() override;
  void onDisable() override;

 private:
  bool isTopmostAt(const eng::Finger& f) const;
  std::vector<int> fingers_;  // the fingers that went down on this button and are still down
  int downHandler_ = 0;
  int upHandler_ = 0;
};
