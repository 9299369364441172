#pragma once
// Removes, when it is created, the objects listed for this platform (the handheld
// build's list; the console lists are kept for scene data but unused here).
#include <vector>

#include "engine/engine.h"

class DisablePlatform : public eng::Behaviour {
  ENG_TYPE(DisablePlatform)
  std::vector<eng::Ref<eng::GameObject>> switObjects;
  std::vector<eng::Ref<eng::GameObject>> PS5Objects;
  std::vector<eng::Ref<eng::GameObject>> AndroidObj;

  void awake() override;
};
