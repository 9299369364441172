#pragma once
// The fire boss arena's floor-impact trigger. What reaches it on layer 22 (the meteor),
// or whose own animator is in "down_bossFire" (a dive), raises dust and an explosion
// where it struck (its x, the trigger's y and z) and is removed; the boss itself is
// never removed (it dives into this trigger; the dust and explosion still show).
// Anything else, and anything without an animator off layer 22, is ignored.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class colisor_meteoro : public eng::Behaviour {
  ENG_TYPE(colisor_meteoro)

  eng::Ref<eng::Prefab> fxGround;  // dust, 2 s
  eng::Ref<eng::Prefab> explosao;

  void onTriggerEnter2D(eng::Collider2D& other) override;
};
