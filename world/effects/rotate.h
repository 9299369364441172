#pragma once
// A spinner: turns its object by Velocidade degrees each physics step, about the
// world z axis (z), or else about the world y axis (y).
#include "engine/engine.h"

class rotate : public eng::Behaviour {
  ENG_TYPE(rotate)

  float Velocidade = 1;  // degrees per physics step
  bool y = false;
  bool z = true;

  void fixedUpdate() override;
};
