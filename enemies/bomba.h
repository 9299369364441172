#pragma once
// The bomb: `time` seconds after its start it goes off: a rumble, the explosion effect
// (2 s) and the damage area (0.1 s) where it is, a full camera shake, and the bomb is
// removed 0.1 s later.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class CameraShake;

class bomba : public eng::Behaviour {
  ENG_TYPE(bomba)

  eng::Ref<eng::Prefab> FXexplosion;
  eng::Ref<eng::Prefab> DamageArea;  // carries a contact-damage hitbox
  float time = 0;                    // the fuse, seconds
  eng::Ref<::CameraShake> CameraShake;  // found at start

  void start() override;

  eng::Routine tempo();  // the fuse
};
