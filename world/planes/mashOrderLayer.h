#pragma once
// Puts its object's mesh renderer on a sorting layer and order at start.
#include <string>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"

class mashOrderLayer : public eng::Behaviour {
  ENG_TYPE(mashOrderLayer)

  std::string LayerName = "plataforma";
  int OrderLayer = 10;
  eng::Ref<eng::render::MeshRenderer> myMeshRenderer;

  void start() override;
};
