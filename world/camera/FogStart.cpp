/*
 * Overrides the global fog setting for the span of one camera's rendering, using a decision made
 * earlier in update().
 */
#include "world/camera/FogStart.h"

#include "engine/render/camera.h"

using eng::render::RenderSettings;

ENG_REFLECT(FogStart) {
  r.field("AllowFog", &FogStart::AllowFog);
  r.field("FogOn", &FogStart::FogOn);
  r.field("waterLevel", &FogStart::waterLevel);
}

void FogStart::update() {
  if (!waterLevel) return;
  const float own = transform().position().y;
  const float water = waterLevel->position().y;
  if (own > water) AllowFog = false;
  else if (own < water) AllowFog = true;
}

void FogStart::onPreRender() {
  // Saved before the overwrite, or onPostRender() would restore this camera's own choice.
  FogOn = RenderSettings::fog;
  RenderSettings::fog = AllowFog;
}

void FogStart::onPostRender() { RenderSettings::fog = FogOn; }
