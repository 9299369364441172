#pragma once
// A helmet stone, a one-time object: only the helmet's collider (tagged "capacete")
// breaks it. Its persistence id is listed at once and the stone goes 0.1 s later; a
// listed id removes it at the next physics step.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class _GameController;
class AudioController;

class stoneCapacete : public eng::Behaviour {
  ENG_TYPE(stoneCapacete)

  std::string id;  // persistence id
  eng::Ref<eng::Prefab> effectDamage;
  // Configured in scene data and not used.
  eng::Ref<::AudioController> AudioController;
  eng::Ref<eng::audio::AudioSource> sFX;
  std::string som;

  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
};
