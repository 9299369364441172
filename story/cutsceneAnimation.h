#pragma once
// A puppet for story scenes: the animation event "toca" plays a clip, looping, on one
// of the armatures. A turn past the array, or an armature that is gone, warns once.
#include <string>
#include <vector>

#include "engine/anim/armature.h"
#include "engine/engine.h"

class cutsceneAnimation : public eng::Behaviour {
  ENG_TYPE(cutsceneAnimation)

  std::vector<eng::Ref<eng::Armature>> armatureComponent;
  int turno = 0;
  std::string AnimationName;

  void toca();
};
