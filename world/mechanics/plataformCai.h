#pragma once
// A falling platform: half a second after the player steps on it, it drops under
// gravity ("cai"); 5 s later it is back where it was. Switched off mid-fall, it ends
// the fall at once: the added body goes and it is back at its home place.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class plataformCai : public eng::Behaviour {
  ENG_TYPE(plataformCai)

  eng::Ref<eng::Collider2D> colisao;
  eng::Ref<::PlayerController> PlayerController;  // found by type at start

  void start() override;
  void onCollisionEnter2D(const eng::Collision2D& c) override;
  void onDisable() override;

  eng::Routine cai();

 private:
  void endFall();
  eng::Ref<eng::Rigidbody2D> body_;  // while falling
  eng::Vec3 home_;
};
