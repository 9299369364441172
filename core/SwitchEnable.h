#pragma once
// Two lists of objects that scene data keeps together for the parts that switch them:
// the ones to show and the ones to hide. It does nothing by itself.
#include <vector>

#include "engine/engine.h"

class SwitchEnable : public eng::Behaviour {
  ENG_TYPE(SwitchEnable)

  std::vector<eng::Ref<eng::GameObject>> enableObj;
  std::vector<eng::Ref<eng::GameObject>> disableObjects;
};
