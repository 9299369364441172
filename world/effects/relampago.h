#pragma once
// A lightning storm: every 20 to 29 s the four lightning objects flash in a fixed
// pattern while the background light flares, and one of two afterglows (obj[2] or
// obj[3]) is left on until the next storm.
#include <array>

#include "engine/engine.h"
#include "engine/render/camera.h"

class relampago : public eng::Behaviour {
  ENG_TYPE(relampago)

  std::array<eng::Ref<eng::GameObject>, 4> obj;
  eng::Ref<eng::render::Light> luzfundo;  // the background light

  void onEnable() override;

 private:
  eng::Routine raio();
  void show(int index, bool on);
  void light(float intensity);
};
