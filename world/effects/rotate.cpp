#include "world/effects/rotate.h"

ENG_REFLECT(rotate) {
  r.field("Velocidade", &rotate::Velocidade);
  r.field("y", &rotate::y);
  r.field("z", &rotate::z);
}

void rotate::fixedUpdate() {
  eng::Vec3 turn{};
  if (z) turn.z = Velocidade;
  else if (y) turn.y = Velocidade;
  else return;
  // About the world axis: the turn applies after the object's own rotation.
  transform().setRotation(eng::Quat::euler(turn) * transform().rotation());
}
