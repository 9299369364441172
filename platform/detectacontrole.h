#pragma once
// Adapts a scene to the kind of device at its start: on a handheld the objects for
// keyboard and gamepad play go and the resolution is halved once per run; elsewhere
// the objects for touch play go.
#include <vector>

#include "engine/engine.h"

class detectacontrole : public eng::Behaviour {
  ENG_TYPE(detectacontrole)
  bool mobile = false;
  std::vector<eng::Ref<eng::GameObject>> ObjetosPC;
  std::vector<eng::Ref<eng::GameObject>> ObjetosMobile;
  std::vector<eng::Ref<eng::GameObject>> obj;
  // The resolution was already halved in this run.
  static inline bool resolucao = false;

  void start() override;
  void lowresolution();
  void destruindo();
};
