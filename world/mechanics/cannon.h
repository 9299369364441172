#pragma once
// A cannon fired from a floor button. Stepping on the button presses it ("button_down")
// and turns the cannon towards `angle`; a firing button (`fire`) also fires the cannon,
// shakes the camera and rumbles, and stays down until 3 s after the player steps off
// ("delay"). A plain button comes up at once.
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

class CameraShake;

class cannon : public eng::Behaviour {
  ENG_TYPE(cannon)

  eng::Ref<eng::Animator> buttonAnimation;  // its own, taken at start
  eng::Ref<eng::Animator> cannonAnimation;
  eng::Ref<eng::Transform> CannonRotation;
  float angle = 0;     // the cannon's y angle to turn to
  bool ativo = false;  // the button is down
  bool fire = false;   // this button fires the cannon
  eng::Ref<::CameraShake> CameraShake;

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;

  eng::Routine delay();
};
