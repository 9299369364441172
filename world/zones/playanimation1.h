#pragma once
// The delayed animation: each time it is enabled, its animator stops, and timeStart
// seconds later runs again from animationName.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"

class playanimation1 : public eng::Behaviour {
  ENG_TYPE(playanimation1)

  eng::Ref<eng::Animator> Animation;
  float timeStart = 0;        // seconds of scaled time
  std::string animationName;  // the state it starts in

  void onEnable() override;

  eng::Routine iniciaanimacao();
};
