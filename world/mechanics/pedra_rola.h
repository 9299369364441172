#pragma once
// A rolling stone: every `tempo` seconds it is stopped and put back where it started,
// and rolls again from there ("delay").
#include "engine/engine.h"
#include "engine/physics/physics3d.h"

class pedra_rola : public eng::Behaviour {
  ENG_TYPE(pedra_rola)

  float tempo = 8;  // seconds between returns
  eng::Ref<eng::Rigidbody> rb;
  eng::Vec3 oldPosition;

  void start() override;

  eng::Routine delay();
};
