#pragma once
// Collider setup for an armature enemy, at start: every transform under its object,
// itself included, goes to physics layer 12; the child named "colisor" becomes
// `colisordmg`, and the weapon collider `colisorarma`, when set, is hung under it.
// Without a "colisor" the weapon stays where it is (one warning).
#include <vector>

#include "engine/anim/armature.h"
#include "engine/engine.h"

class colisor_dmg : public eng::Behaviour {
  ENG_TYPE(colisor_dmg)

  eng::Ref<eng::GameObject> colisordmg;   // the child named "colisor"
  eng::Ref<eng::GameObject> colisorarma;  // optional: the weapon collider
  eng::Ref<eng::Armature> armature;       // of its own object
  std::vector<eng::Ref<eng::Transform>> children;  // itself included

  void start() override;

 private:
  void collect(eng::GameObject& go);
};
