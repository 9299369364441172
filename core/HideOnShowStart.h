#pragma once
// Hides an object each time its own object is shown.
#include "engine/engine.h"

class HideOnShowStart : public eng::Behaviour {
  ENG_TYPE(HideOnShowStart)

  eng::Ref<eng::GameObject> obj;

  void onEnable() override;
};
