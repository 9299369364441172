#pragma once
// The countdown on a pickup announcement panel (the drop panel and the power-up
// panel): a set time after it was shown, the panel hides itself. It counts per physics
// step, so it runs in game time only and stands still while time is stopped.
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas.h"

class dropPanel : public eng::Behaviour {
  ENG_TYPE(dropPanel)

  float dropTime = 3;  // seconds left before the panel hides
  // [0] the name line, [1] the subtitle line (the power-up panel uses both).
  std::vector<eng::Ref<eng::ui::Text>> textName;

  void fixedUpdate() override;
};
