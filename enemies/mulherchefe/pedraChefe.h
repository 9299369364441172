#pragma once
// The arena floor's stone catcher: when a 3D trigger contact begins with an object on
// the falling-objects layer (22), that object breaks: the impact effect `fxGround` shows
// at its x on the catcher's height and depth (2 s) and the object is removed. Objects
// on other layers pass.
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class pedraChefe : public eng::Behaviour {
  ENG_TYPE(pedraChefe)

  eng::Ref<eng::Prefab> fxGround;  // the impact effect

  void onTriggerEnter(eng::Collider3D& other) override;
};
