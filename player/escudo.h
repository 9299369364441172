#pragma once
// The player's shield, on the child "escudo_frente" whose trigger stands ahead of the
// body, so that a blow from the front meets it first. An enemy attack (a collider on
// layer 17) that touches it while the player has life, is not being pushed back, holds
// the shield stance and has the attack in front (the player's x below the attack's
// root x while facing right, above it while facing left; equal x never) costs one
// shield point instead of life, the point spent before the attack's kind is read. The
// last point starts the game controller's "shieldfx" and tells the shield-repair point
// that repair is possible (`ativo`).
//
// The kind is `QuemSou` of the attack's damage hitbox (on its root or below):
//   "espada", "corpo"  the player is untouchable and pushed back ("empurrado")
//   "flecha"           the projectile is switched off at once and removed, the shield
//                      flashes for 0.1 s ("escudoefeito")
//   anything else      nothing more
// Each block leaves `hitFX` at the shield for 1 s. Each enabling switches the flash off
// and puts `material` on the shield's sprite.
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"

class _GameController;
class PlayerController;
class repararShield;

class escudo : public eng::Behaviour {
  ENG_TYPE(escudo)

  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::_GameController> _GameController;    // found by type at start
  eng::Ref<eng::render::SpriteFlash> colorFlash;  // on for 0.1 s after a projectile is blocked
  eng::Ref<eng::Prefab> hitFX;                    // spark at each block, 1 s
  eng::Ref<eng::GameObject> Obj;                  // root of the last attack that touched the shield
  eng::render::Material material;                 // put on the shield's sprite when enabled
  eng::Ref<::repararShield> repararShield;        // the shield-repair point; its `ativo` is set

  void start() override;
  void onEnable() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  eng::Routine escudoefeito();

 private:
  void checaObj();
  void react();
  void spark();
};
