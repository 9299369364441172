#pragma once
// Console saving hook: publishes itself; its creation step is otherwise empty.
#include "engine/engine.h"
#include "platform/SaveSystemSwitchConnector.h"

class saveSwitch : public eng::Behaviour {
  ENG_TYPE(saveSwitch)
  static inline eng::Ref<saveSwitch> instance;
  SaveSystemSwitchConnector* saveSystem = nullptr;
  void awake() override { instance = this; }
};
