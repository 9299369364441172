#pragma once
// A ping-pong mover: while `ativar`, swings its object along y over DistanciaY and
// along x over DistanciaX (units), TempoY and TempoX scaling the speed, from the
// place it started at.
#include "engine/engine.h"

class Sine : public eng::Behaviour {
  ENG_TYPE(Sine)

  bool ativar = false;
  float DistanciaY = 0;
  float TempoY = 1;
  float DistanciaX = 2;
  float TempoX = 1;
  float yCenter = 0;  // taken at start
  float xCenter = 0;  // taken at start

  void start() override;
  void update() override;
};

// A value going 0 -> length -> 0 as t grows by 2 x length.
float pingPong(float t, float length);
