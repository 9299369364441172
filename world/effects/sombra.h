#pragma once
// A drop shadow: a second sprite that follows its caster at an offset, showing the
// caster's current sprite, tinted, one sorting order below it.
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

class sombra : public eng::Behaviour {
  ENG_TYPE(sombra)

  eng::Vec3 offset{-3, -3, -3};
  eng::Ref<eng::render::SpriteRenderer> sprRndCaster;  // its own, taken at start
  eng::Ref<eng::render::SpriteRenderer> sprRndShadow;
  eng::Ref<eng::Transform> transCaster;  // its own, taken at start
  eng::Ref<eng::Transform> transshadown;
  eng::Color shadownColor;

  void start() override;
  void lateUpdate() override;
};
