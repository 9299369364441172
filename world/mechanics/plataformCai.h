#pragma once
// A falling platform: half a second after the player steps on it, it drops under
// gravity ("cai"); 5 s later it is back where it was.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class plataformCai : public eng::Behaviour {
  ENG_TYPE(plataformCai)

  eng::Ref<eng::Collider2D> colisao;
  eng::Ref<::PlayerController> PlayerController;  // found by type at start

  void start() override;
  void onCollisionEnter2D(const eng::Collision2D& c) override;

  eng::Routine cai();

 private:
  eng::Ref<eng::Rigidbody2D> body_;  // while falling
};
