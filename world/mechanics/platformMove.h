#pragma once
// A platform that carries the player: the player's colliding object rides on it as its
// child while they touch.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class platformMove : public eng::Behaviour {
  ENG_TYPE(platformMove)

  eng::Ref<::PlayerController> PlayerController;  // found by type at start

  void start() override;
  void onCollisionEnter2D(const eng::Collision2D& c) override;
  void onCollisionExit2D(const eng::Collision2D& c) override;
  void onDisable() override;

 private:
  void release(eng::GameObject& rider);
  eng::Ref<eng::GameObject> rider_;
};
