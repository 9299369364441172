#pragma once
// A breakable wall, broken by the player's blows (any 2D trigger contact that begins
// with an object on the attack layer 9). Two modes:
//
// Secret passage (`soplay` false): the game controller's `passagensSecretas` rises by
// one and goes to the secret-passage achievement; a copy of Obj[0] (an object kept
// switched off in scene data as the model of the rubble) is made switched on at
// spawnPosition[0], turned as the wall is, and registered in the game controller's
// `ObjetosTemporarios`; Obj[1] is switched on, the wall's box collider off, Obj[2]
// removed, and the wall itself 2 s later; "addpersiste" lists the id 1 s later; the
// pad rumbles. If the wall is switched off within that second (its room left), the id
// is listed then, so the wall never comes back to be counted again.
//
// Animation mode (`soplay` true): the wall's object is removed at the end of the
// frame, `animationName` plays on `Animation` (an animator on another object, which
// stays) and the id is listed at once.
//
// Every physics step, while its id is listed: in animation mode `animationNamefinal`
// plays on `Animation` and the wall's box collider is off (the broken state); otherwise
// the wall is removed. One wall breaks once, however many colliders strike it in a step.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "world/persistence/persistIds.h"

class _GameController;

class paredeQuebra : public eng::Behaviour {
  ENG_TYPE(paredeQuebra)

  std::string id = persistIds::kDefaultWallId;
  // [0] the model of what is spawned on breaking, [1] shown, [2] removed.
  std::vector<eng::Ref<eng::GameObject>> Obj;
  std::vector<eng::Ref<eng::Transform>> spawnPosition;  // [0] where the copy of Obj[0] goes
  bool soplay = false;  // animation mode
  eng::Ref<eng::Animator> Animation;
  std::string animationName;
  std::string animationNamefinal;
  eng::Ref<::_GameController> _GameController;  // found by type at start

  void start() override;
  void fixedUpdate() override;
  void onDisable() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  eng::Routine addpersiste();

  // Whether a blow has broken it already.
  bool broken() const { return broken_; }

 private:
  void breakOpen();
  void playBroken();
  void listId();
  ::_GameController* gc();
  bool broken_ = false;
  bool idPending_ = false;  // broken in secret-passage mode, the id not listed yet
};
