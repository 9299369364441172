#pragma once
// Ties the controls screen's reset to the action "default" (backspace, a pad's left
// stick press): each press puts the rebindable actions back to the asset's bindings.
#include "engine/engine.h"

class ButtonMapping;

class DefaultInput : public eng::Behaviour {
  ENG_TYPE(DefaultInput)

  eng::Ref<::ButtonMapping> ButtonMapping;  // found on this object when not set

  void start() override;
};
