#pragma once
// The player's grab hitbox, on the child "pegaNoBalao" that the grab clip switches on
// for its catch window. In every physics step of a lasting contact it catches one
// suitable enemy (tagged "inimigo", with a damage receiver): a ground enemy standing
// in "idle", or any enemy in "walk" or "walk2". A catch sends "balao" to the enemy (its
// grab hold; a missing receiver is fine) and clears the player's animator bool
// "grabActive" (the grab-hold pose stays until it is set again).
//
// One hitbox catches one enemy: `balao` stays set until the hitbox is switched on
// again, so each grab starts with a fresh one.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class agarrao : public eng::Behaviour {
  ENG_TYPE(agarrao)

  bool balao = false;  // an enemy has been caught by this switching-on
  eng::Ref<::PlayerController> PlayerController;  // found by type at start

  void start() override;
  void onEnable() override;
  void onTriggerStay2D(eng::Collider2D& other) override;
};
