#pragma once
// The archer pet of the "bat" skill. It drifts toward a point near the player, chosen
// anew every 0.5 s, moving 1 % of the way each physics step; while any "inimigo"-tagged
// object exists anywhere it plays its attack ("ratopet"), whose frames call `flecha`,
// else "petRato_idle". Its arrows live 3 s; "mirror" (sent by the player as it turns)
// makes those in flight stop homing. After 8 s it flies up and takes its aim
// ("mira(Clone)") away; 1 s later it is gone.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class PlayerController;

class pet : public eng::Behaviour {
  ENG_TYPE(pet)

  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<eng::GameObject> Follow;               // the player's object
  float x = 0;  // the point it drifts toward
  float y = 0;
  eng::Ref<eng::Prefab> projetil;           // its arrow
  eng::Ref<eng::Transform> pojetilPosition;  // where arrows are made
  std::vector<eng::Ref<eng::GameObject>> projeteisList;  // every arrow shot
  bool target = false;  // some "inimigo" exists
  eng::Ref<eng::Animator> animator;

  void start() override;
  void fixedUpdate() override;

  void flecha();
  void mirror();

  eng::Routine drift();
  eng::Routine lifetime();

 private:
  // A point near the player, `lift` above the drawn height.
  void choosePoint(float lift);
};
