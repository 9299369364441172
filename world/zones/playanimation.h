#pragma once
// The skeleton switch: scene animation sets playWalk or playIdle; the next frame loops
// the matching skeleton clip and clears the flag.
#include "engine/anim/armature.h"
#include "engine/engine.h"

class playanimation : public eng::Behaviour {
  ENG_TYPE(playanimation)

  eng::Ref<eng::Armature> armatureComponent;  // its own skeleton
  bool playWalk = false;
  bool playIdle = false;

  void start() override;
  void update() override;
};
