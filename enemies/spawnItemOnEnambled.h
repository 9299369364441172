#pragma once
// A spawner: each time it is switched on it makes a copy of `projetil` at `posicao`
// with its own local rotation, removed TempoParaDestruir seconds later (an animation
// that switches it off and on again spawns at its pace).
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class spawnItemOnEnambled : public eng::Behaviour {
  ENG_TYPE(spawnItemOnEnambled)

  eng::Ref<eng::Prefab> projetil;
  eng::Ref<eng::Transform> posicao;
  float TempoParaDestruir = 2;  // seconds

  void onEnable() override;
};
