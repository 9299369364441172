#pragma once
// A hanging stone of the energy attack. Once `ativo` is set (scene data does it: a clip
// of the stones' template), the stone is let go: the first time only, it leaves its
// parent and its 3D body starts to use gravity. Later frames do nothing more.
#include "engine/engine.h"

class pedraCai : public eng::Behaviour {
  ENG_TYPE(pedraCai)

  bool ativo = false;  // let go now
  bool loop = false;   // it was let go

  void update() override;
  void larga();
};
