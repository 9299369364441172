#pragma once
// A prisoner's cage, a one-time object: its persistence id in the game controller's
// `persist` removes it at the next physics step. Each player blow (a collider on the
// attack layer 9) plays the hit sound (SoundFX[8] at the source's own volume), the hit
// state and effect of the side it came from ("jaulaD" and point [1] from the left,
// "JaulaE" and point [0] otherwise), "shake" (a rumble and the camera's hit shake) and
// takes one hit off `vida`; `vidacheck` frees the prisoner at 0.
//
// Freeing, once: one more prisoner freed (`QuantidadeVelhos`, the achievement hook), the
// cage's collider off, the running prisoner at point [2] (removed 4 s later; facing left
// below speed 2), the caged one gone, the cage parts fall (no longer kinematic), ten
// coins pushed from point [3] (each gone 8 s later), the id listed and the cage gone.
// A freed cage takes no more hits, even a second blow in the same physics step.
//
// fxposition: [0] right-side effect, [1] left-side effect, [2] prisoner exit, [3] coins.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics3d.h"
#include "engine/scene/prefab.h"

class _GameController;
class AudioController;
class PlayerController;
class CameraShake;

class Jaula : public eng::Behaviour {
  ENG_TYPE(Jaula)

  std::string id;  // persistence id
  int vida = 0;    // hits left
  eng::Ref<eng::Animator> JaulaAnimation;  // states "jaulaD", "JaulaE"
  eng::Ref<eng::Prefab> FxDamage;
  std::vector<eng::Ref<eng::Transform>> fxposition;
  eng::Ref<eng::Prefab> velhorun;  // the running prisoner
  eng::Ref<eng::GameObject> velho;  // the caged prisoner
  std::vector<eng::Ref<eng::Rigidbody>> jaulaRB;  // cage parts, kinematic until freed
  eng::Ref<eng::BoxCollider2D> jaulaCollider;
  float speedVelho = 2;
  eng::Ref<::CameraShake> CameraShake;            // on "shake_att"
  eng::Ref<::PlayerController> PlayerController;  // found by type
  eng::Ref<::_GameController> _GameController;    // found by type
  eng::Ref<::AudioController> AudioController;    // found by type

  // The random source of the coins (an integer in [min, max)); the process-wide one
  // unless replaced (tests script it).
  std::function<int(int, int)> randomRange;

  Jaula();
  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  void vidacheck();
  eng::Routine shake();

  bool freed() const { return freed_; }

 private:
  eng::Transform* point(size_t index, const char* what) const;
  void scatterCoins();
  void warn(const std::string& what) const;
  bool freed_ = false;
};
