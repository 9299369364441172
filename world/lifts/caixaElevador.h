#pragma once
// The pressure button of a platform lift: the player or a box coming onto it presses it
// ("button_down"; the platform lift's trigger "up" set, "down" reset), and each box
// contact calls the box-on-button achievement hook, pressed before or not. A contact
// ending releases it ("button_up"; "down" set, "up" reset) and switches the button's
// collider off for a frame ("colisao"), so that whatever still stands on it presses it
// anew.
#include "engine/anim/animator.h"
#include "engine/engine.h"

class caixaElevador : public eng::Behaviour {
  ENG_TYPE(caixaElevador)

  eng::Ref<eng::Animator> buttonAnimation;  // "button_down", "button_up"
  eng::Ref<eng::Animator> Elevador;         // the platform lift: triggers "up", "down"

  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;

  void onDisable() override;

  eng::Routine colisao();

 private:
  bool releasing_ = false;
};
