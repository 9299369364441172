#pragma once
// Asks the console trophy manager for an unlock when the player enters its 3D
// trigger; without a manager (as on this platform) nothing happens.
#include "engine/engine.h"

class ActivateTrophy8 : public eng::Behaviour {
  ENG_TYPE(ActivateTrophy8)
  int trophyId = 8;
  void onTriggerEnter(eng::Collider3D& other) override;
};
