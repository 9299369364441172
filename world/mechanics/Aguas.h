#pragma once
// Shallow water: the player and enemies splash when they step in and out, and a player
// walking through leaves a splash every 0.25 s. Switched off, it re-arms the walking
// splash; with its object switched off it forgets who was in (coming back on, a
// player standing in it enters afresh).
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class PlayerController;

class Aguas : public eng::Behaviour {
  ENG_TYPE(Aguas)

  eng::Ref<eng::Prefab> fxSplash;
  eng::Ref<eng::Prefab> fxSplashAndando;  // while walking
  eng::Ref<eng::Prefab> fxSplashOut;
  bool estaNaAgua = false;
  bool RemoveLoop = false;  // a walking splash is waiting out its 0.25 s

  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;
  void onDisable() override;

  eng::Routine splashAndando();

 private:
  void splashAt(const eng::Ref<eng::Prefab>& fx, eng::Vec3 where);
};
