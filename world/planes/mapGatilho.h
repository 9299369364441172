#pragma once
// A walk trigger between the depth planes. The player's interaction ray faces it
// through a 3D collider on a child; while faced ("interacao", every frame) it shows its
// hint on the player's balloon (`BalaoAnimationName`, e.g. "balao_mapdown" at a back
// plane spot, "balao_mapup" at a front one). Up input there ("frente") walks the
// player to the back plane, from any state; down input ("tras") to the front plane,
// only while the player stands in "idle". The walk starts from this trigger's x, which
// the player eases towards. While a walk runs, the trigger does nothing.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"

class PlayerController;
class mapTransissao;

class mapGatilho : public eng::Behaviour {
  ENG_TYPE(mapGatilho)

  eng::Ref<eng::GameObject> CharObjSala;  // the object that carries the plane-walk controller
  eng::Ref<eng::Animator> BalaoAnimation;  // the hint balloon
  std::string BalaoAnimationName;
  eng::Ref<::PlayerController> PlayerController;  // found by type at start

  void start() override;

  void interacao();
  void frente();
  void tras();

 private:
  void walk(const char* routine);
};
