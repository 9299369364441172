#pragma once
// The bats: interacting sets the resting bats off as a flying swarm.
#include <vector>

#include "engine/engine.h"

class batColision : public eng::Behaviour {
  ENG_TYPE(batColision)

  std::vector<eng::Ref<eng::GameObject>> batFX;  // [0] the resting bats, [1] the swarm

  void interacao();
};
