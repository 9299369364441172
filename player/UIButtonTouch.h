#pragma once
// A multi-touch button of the on-screen touch panel: each finger that goes down or is
// lifted where this button is the topmost interface element fires ButtonPressed or
// ButtonReleased. Fingers are taken one by one, so several buttons can be held at once;
// a finger that slides off before lifting fires the press but not the release.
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
  int downHandler_ = 0;
  int upHandler_ = 0;
};
