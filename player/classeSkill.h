#pragma once
// The marker on a skill projectile's hit collider. Damage receivers read it from the
// collider that struck them: a set `skill` adds the intelligence stat to the rolled
// damage and multiplies the sum by `danoExtra`, and ground enemies never block it.
// A collider without the marker strikes as an ordinary blow.
#include "engine/engine.h"

class classeSkill : public eng::Behaviour {
  ENG_TYPE(classeSkill)

  bool skill = false;
  int danoExtra = 1;  // damage multiplier of a skill hit
};
