#pragma once
// The boomerang's pickup carrier: the first "coin"-tagged pickup the boomerang touches
// rides along with it (kinematic, its colliders off, at the boomerang's centre, its
// hover stopped) until the boomerang lets it go on "bumeranguelargaitem" (sent by its
// projectile mover when it reaches the player or hits an enemy) or after 4 s, when the
// boomerang also goes. One pickup per flight: the reference is never cleared.
//
// A pickup lacking a part the carry needs (a 2D body, its own 2D box collider, a 3D box
// collider on it or among its children) is left as it is, and the boomerang ends.
// However the boomerang goes (removed or switched off), its pickup is let go first.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class item_bumerangue : public eng::Behaviour {
  ENG_TYPE(item_bumerangue)

  eng::Ref<eng::GameObject> itembm;  // the object carried; set once per flight

  void start() override;
  void onDisable() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  void bumeranguelargaitem();

 private:
  eng::Routine lifetime();
  void release();
  bool released_ = false;
};
