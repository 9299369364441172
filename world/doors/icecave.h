#pragma once
// The ice-cave door: a one-time story door, one per scene, published through
// `instance` at its creation. Once it has been opened its persistence id is in the
// game controller's `persist`, and a continue puts it back in its open state at once
// through remove().
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"

class icecave : public eng::Behaviour {
  ENG_TYPE(icecave)

  // The scene's ice-cave door, set at its creation.
  static eng::Ref<icecave> instance;
  std::string id = "icecave_porta_gelo_7f3a9c2e51d";  // persistence id
  eng::Ref<eng::Animator> dorAnimation;  // the door's animation
  eng::Ref<eng::GameObject> mapagatilho;  // the walk trigger behind the door; off until open

  void awake() override;
  void onDestroy() override;

  // The open state: the walk trigger on, the open door shown, the opening sequence gone.
  void remove();
};
