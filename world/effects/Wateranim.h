#pragma once
// An animated projector texture: the projector on this object shows `frames` one
// after the other, `fps` frames a second, as its "_ShadowTex".
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"

class Wateranim : public eng::Behaviour {
  ENG_TYPE(Wateranim)

  float fps = 30;
  std::vector<std::string> frames;  // texture (sprite) names
  int frameIndex = 0;
  eng::Ref<eng::render::Projector> projector;  // its own, taken at start

  void start() override;
  // Shows the current frame and moves on to the next, wrapping round.
  void NextFrame();
};
