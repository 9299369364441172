#pragma once
// The bat: it hangs still until the player enters its trigger, then swoops down for
// `timeDown` seconds and flies on, turning at walls.
//
// The trigger (only while not yet flying forward): `speed` / 1.8, the swoop routine
// "baixo", the animator trigger "voa", and the heading by the player's side (towards
// +x, mirrored, when the player is to its right; towards -x otherwise). After the
// swoop `speed` doubles, so with speed 1 it swoops at 0.556 forward and 1.39 down,
// then flies on at 1.11 units per second.
//
// Each physics step: a ray of `RayH` from `rayPivo` towards world +x, whatever the
// heading, against `layerGround`; a hit turns the heading (log "a" or "b") and
// mirrors the bat. Then `objetoPai` moves in its own rotated frame. It moves a
// transform, not a body, so walls stop it only through that ray: a bat flying left
// passes walls.
//
// Mirroring: the log line "ola" and `objetoPai`'s x scale negated.
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;

class bat : public eng::Behaviour {
  ENG_TYPE(bat)

  eng::Ref<eng::Animator> batanimation;
  eng::Ref<::PlayerController> PlayerController;  // found at start
  bool seguefrente = false;
  bool seguebaixo = false;
  eng::Vec3 userDirection{1, 0, 0};
  eng::Vec3 userDirectiondown{0, -1, 0};
  float speed = 1;
  float timeDown = 0.5f;
  eng::Ref<eng::Transform> objetoPai;
  eng::Ref<eng::Transform> rayPivo;
  eng::LayerMask layerGround{0};
  float RayH = 0.08f;

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  // Switched off mid-swoop (its room going off), the swoop's routine stops with it: the
  // swoop ends there as it would have, so the bat does not sink for good once back.
  void onDisable() override;

  void mirror();
  eng::Routine baixo();

 private:
  void warnMissing(const char* what) const;
};
