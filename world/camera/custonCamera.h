#pragma once
// The target the virtual camera follows. While `destinoAtivo` is set it eases, late in
// each frame, 10 % of the remaining way towards the point `CamDestino`[`TurnoDestino`]
// (so the easing follows the frame rate). Scene data sets the switch and the index.
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"

class custonCamera : public eng::Behaviour {
  ENG_TYPE(custonCamera)

  bool destinoAtivo = false;
  bool seguirplayerX = false;  // kept for scene data; not read
  bool seguirplayerY = false;  // kept for scene data; not read
  eng::Ref<eng::render::FollowCamera> virtualCamera;
  std::vector<eng::Vec3> CamDestino;
  int TurnoDestino = 0;

  void awake() override;
  void lateUpdate() override;
};
