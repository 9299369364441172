#pragma once
// The enemy shield: a blow of the player (a collider on physics layer 9 right under
// the object "player") that touches it pushes the player back ("empurrado"), plays the
// block sound (SoundFX[8], at the source's own volume) and restarts the block effect.
#include "engine/engine.h"

class PlayerController;
class AudioController;

class shield : public eng::Behaviour {
  ENG_TYPE(shield)

  eng::Ref<::PlayerController> PlayerController;  // found at start
  eng::Ref<::AudioController> AudioController;    // found at start
  eng::Ref<eng::GameObject> hiteffect;            // the block effect

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
};
