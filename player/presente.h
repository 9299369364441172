#pragma once
// The "pig" skill's gift box: it falls, and the first physics step it finds itself on
// the ground it opens ("presente2") and runs the routine named by `Habilidade`.
// "trampolim" opens it into the trampoline: 1 s later it bursts ("presente_explode"),
// 0.3 s after that the opening effect shows, the player sets up the trampoline
// ("trampolim2") and the box is gone.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class PlayerController;

class presente : public eng::Behaviour {
  ENG_TYPE(presente)

  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<eng::Transform> groundcheck;
  eng::LayerMask wathIsGround;
  bool ground = false;
  bool Evitaloop = false;  // opened already
  eng::Ref<eng::Animator> boxAnimation;
  eng::Ref<eng::Prefab> FxObj;  // the opening effect
  std::string Habilidade = "trampolim";

  void start() override;
  void fixedUpdate() override;

  eng::Routine trampolim();
};
