#pragma once
// Gives the tile parts named "a", "4" and "8" among its children (active ones, itself
// included) the tile map's depth-aware diffuse shader, on each one's own material, at
// start.
#include <vector>

#include "engine/engine.h"
#include "engine/render/renderer.h"

class mapDifuse : public eng::Behaviour {
  ENG_TYPE(mapDifuse)

  static constexpr const char* kShader = "Tiles/DepthDiffuse";

  std::vector<eng::Ref<eng::render::Renderer>> rend;  // the renderers found in its children

  void start() override;
};
