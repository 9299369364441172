#pragma once
// The ship trigger: any contact that begins switches the camera rig's sway on or off.
#include "engine/anim/animator.h"
#include "engine/engine.h"

class tremenavio : public eng::Behaviour {
  ENG_TYPE(tremenavio)

  bool balancar = false;                 // sway on entry; off switches the rig's animator off
  eng::Ref<eng::Animator> canAnimation;  // the camera rig's

  void onTriggerEnter2D(eng::Collider2D& other) override;
};
