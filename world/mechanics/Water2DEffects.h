#pragma once
// Deep water: its trigger is the water body. Entering slows and lightens the player
// (gravity scale 0.3, water drag on the run speed), leaving throws the player up out of
// it and restores gravity. A throwing surface (`pula`) keeps bouncing the player out
// while it touches. The player's shield collider "escudo_frente" is ignored.
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class PlayerController;
class AudioController;

class Water2DEffects : public eng::Behaviour {
  ENG_TYPE(Water2DEffects)

  eng::Ref<eng::Prefab> aguaenter;    // the splash
  eng::Ref<eng::GameObject> bolhas;   // bubbles shown while the player is under
  bool pula = false;                  // a surface that throws the player out
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::AudioController> AudioController;    // found by type at start

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;
  void onTriggerStay2D(eng::Collider2D& other) override;
  void onDisable() override;

 private:
  bool ignored(eng::Collider2D& other) const;
  void splash(eng::Collider2D& other, float below, bool timed);
  void throwOut();
  void sound();
  void letGo();
};
