#pragma once
// A box that a thrown box breaks: a contact with a collider tagged "knock" sends "dropa"
// to its own object (the loot dropper, if any), "mensagemDoInimigo" to the thrower's root
// (the carriable box, which breaks in turn; a root without a receiver is reported) and
// removes it. It breaks once, however many "knock" contacts arrive.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class boxDamage : public eng::Behaviour {
  ENG_TYPE(boxDamage)

  void onTriggerEnter2D(eng::Collider2D& other) override;

  bool broken() const { return broken_; }

 private:
  bool broken_ = false;
};
