#pragma once
// The pecking spawner: at each animation event spawnProjetil it makes a copy of
// `projetil` at `posicao` with its own local rotation, throws it up and forwards (a
// force on the copy's body, when it has one) and removes it 1.2 s later.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class picapau : public eng::Behaviour {
  ENG_TYPE(picapau)

  eng::Ref<eng::Prefab> projetil;  // carries a 2D body
  eng::Ref<eng::Transform> posicao;

  void spawnProjetil();  // animation event
};
