#pragma once
// A one-time bounce pad: in free play the player touching it is thrown up, and the pad
// with its solid parts is removed.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class PlayerController;
class _GameController;

class trampolimup : public eng::Behaviour {
  ENG_TYPE(trampolimup)

  eng::Ref<eng::Collider2D> trampolincollider;
  eng::Ref<eng::PlatformEffector2D> trampolineffect;
  eng::Ref<eng::GameObject> colisor;
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::_GameController> _GameController;    // found by type at start

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

 private:
  bool used_ = false;  // removal takes effect at the end of the frame
};
