#pragma once
// Watches a particle effect: once neither it nor any system below it shows
// particles any more, it is removed, or (OnlyDeactivate) switched off and, with
// reativeIN above 0, switched on again that many seconds later.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"

class reativaParticulas : public eng::Behaviour {
  ENG_TYPE(reativaParticulas)

  bool OnlyDeactivate = false;
  float reativeIN = 0;            // seconds until re-arming; 0 or less: never
  eng::Ref<eng::GameObject> Obj;  // the object with the particle system
  eng::Ref<eng::Animator> fx;     // optional
  std::string fxname;             // the state of fx played on re-arming

  void onEnable() override;

 private:
  eng::Routine CheckIfAlive();
  eng::Routine reativa();
  bool effectAlive() const;
};
