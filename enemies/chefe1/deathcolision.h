#pragma once
// The brute's finisher: a 3D trigger on the boss that a cannon ball tagged "knock"
// reaches while the player lives. Once, and only while its boss is there: the
// achievement, the gate copy "portao_chefe1(Clone)" removed, the ball switched off,
// the cannon "canhao" switches on the death scene (its `habilita`), the death scene
// "chefe1Death" is moved under the boss, the main camera and its rig go off and the
// boss is removed. Without "chefe1Death" it logs one error and leaves cameras and boss
// alone.
//
// Obj: [1] the boss (scene data); [0] and [5] are filled when it fires.
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

class _GameController;

class deathcolision : public eng::Behaviour {
  ENG_TYPE(deathcolision)

  std::vector<eng::Ref<eng::GameObject>> Obj;
  eng::Ref<::_GameController> _GameController;
  eng::Ref<eng::GameObject> Camera;          // "Main Camera", found at start
  eng::Ref<eng::GameObject> CamController;   // "CamController", found at start

  void start() override;
  void onTriggerEnter(eng::Collider3D& other) override;

 private:
  bool fired_ = false;
};

// Switches on the first of its objects (the cannon's death scene).
class habilita : public eng::Behaviour {
  ENG_TYPE(habilita)

  std::vector<eng::Ref<eng::GameObject>> Objeto;

  void ativa();
};
