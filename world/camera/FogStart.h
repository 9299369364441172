#pragma once
// On a camera: that camera draws fog only while it is below the water line. Each frame
// it decides from its height against `waterLevel` (at exactly the line the decision
// stands); around its own rendering it switches the global fog to that decision and
// back, so other cameras see the fog setting unchanged.
#include "engine/engine.h"

class FogStart : public eng::Behaviour {
  ENG_TYPE(FogStart)

  bool AllowFog = false;
  bool FogOn = false;  // the global fog switch, saved while this camera renders
  eng::Ref<eng::Transform> waterLevel;

  void update() override;
  void onPreRender() override;
  void onPostRender() override;
};
