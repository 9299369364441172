#pragma once
// The sorceress's uppercut zone, a trigger child of hers: it tells her whether the
// "Player"-tagged collider is inside (`shoryukenAtivo`).
#include "engine/engine.h"
#include "engine/physics/physics.h"

class mulherchefe;

class shoryuken : public eng::Behaviour {
  ENG_TYPE(shoryuken)

  eng::Ref<::mulherchefe> mulherchefe;  // on the root object, found at start

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;
};
