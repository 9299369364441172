#pragma once
// A conveyor: carries the player standing on it along at speedLocation. Switched off
// or removed under the player, it lets the player go as stepping off would.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class esteira : public eng::Behaviour {
  ENG_TYPE(esteira)

  float speedLocation = 1;  // units per second; the sign gives the direction
  eng::Ref<::PlayerController> PlayerController;  // found by type at start

  void start() override;
  void onTriggerStay2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;
  void onDisable() override;

 private:
  bool carrying_ = false;  // set the player's flag and has not cleared it since
  float carriedAt_ = -1;  // the physics step of the last carry (a player may touch with several colliders)
};
