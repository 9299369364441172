/*
 * Works from the absolute clock instead of adding steps: start() stores the centre, and each
 * update() computes the coordinates anew from it, so no error builds up over time. The axes are
 * handled separately, each only while its distance is above 0.
 */
#include "world/effects/Sine.h"

#include <cmath>

ENG_REFLECT(Sine) {
  r.field("ativar", &Sine::ativar);
  r.field("DistanciaY", &Sine::DistanciaY);
  r.field("TempoY", &Sine::TempoY);
  r.field("DistanciaX", &Sine::DistanciaX);
  r.field("TempoX", &Sine::TempoX);
}

float pingPong(float t, float length) {
  if (length <= 0) return 0;
  float u = std::fmod(t, 2 * length);
  // std::fmod keeps the sign of t, so a negative t is moved into the period: length 2 and t -1
  // give u = 3, then 2 - |3 - 2| = 1.
  if (u < 0) u += 2 * length;
  return length - std::fabs(u - length);
}

void Sine::start() {
  eng::Vec3 p = transform().position();
  xCenter = p.x;
  yCenter = p.y;
}

void Sine::update() {
  if (!ativar) return;
  const float t = eng::Time::time;
  if (DistanciaY > 0) {
    eng::Vec3 p = transform().position();
    // With yCenter 10 and DistanciaY 4, y runs between 6 and 10.
    p.y = yCenter - DistanciaY / 2 + pingPong(t * TempoY, DistanciaY) - DistanciaY / 2;
    transform().setPosition(p);
  }
  if (DistanciaX > 0) {
    eng::Vec3 p = transform().position();
    // The x swing is shifted by half the y distance too, as the level layouts were
    // placed with it.
    p.x = xCenter - DistanciaX / 2 + pingPong(t * TempoX, DistanciaX) - DistanciaY / 2;
    transform().setPosition(p);
  }
}
