#pragma once
// The fire boss's fireball spawner, on a child of the boss. Its shooting clips call
// `fireball`: a fireball at `bolaPosition` (the spawner's rotation), removed 5 s later;
// while the boss faces left its Bullet's speed becomes -|speed| (it flies left),
// otherwise it keeps its template's speed.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class fireBoss;

class spawnBola : public eng::Behaviour {
  ENG_TYPE(spawnBola)

  eng::Ref<eng::Prefab> bola;            // carries a Bullet
  eng::Ref<eng::Transform> bolaPosition;
  eng::Ref<::fireBoss> fireBoss;

  void fireball();
};
