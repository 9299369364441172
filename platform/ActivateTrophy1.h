#pragma once
// Asks the console trophy manager for an unlock when it starts; without a manager
// (as on this platform) nothing happens.
#include "engine/engine.h"

class ActivateTrophy1 : public eng::Behaviour {
  ENG_TYPE(ActivateTrophy1)
  int trophyId = 1;
  void start() override;
};
