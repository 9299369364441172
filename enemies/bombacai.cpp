/*
 * Breaks a bomb on its first contact with the wall layer.
 */
#include "enemies/bombacai.h"

#include "engine/physics/physics.h"

namespace {
constexpr int kWallLayer = 10;
}

ENG_REFLECT(bombacai) { r.field("fx", &bombacai::fx); }

void bombacai::onTriggerEnter2D(eng::Collider2D& other) {
  if (broken_ || other.gameObject().layer() != kWallLayer) return;
  // A second wall contact before the removal would otherwise leave another effect.
  broken_ = true;
  if (fx) eng::instantiate(fx, transform().position(), transform().localRotation());
  eng::destroy(&gameObject());
}
