#pragma once
// The pufferfish current: every physics step while the player's collider stays in its
// trigger, the player's object moves 0.7 x step time along x away from the fish
// (`inimigoPosition`): to smaller x when the fish is to the right of the collider,
// else to larger x; y and z are kept. It moves the transform, so walls do not stop it.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class baiacuEmpurra : public eng::Behaviour {
  ENG_TYPE(baiacuEmpurra)

  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<eng::Transform> inimigoPosition;        // the fish

  void start() override;
  void onTriggerStay2D(eng::Collider2D& other) override;

 private:
  void warnMissing(const char* what) const;
};
