#pragma once
// The fire boss arena's entry trigger. The first time the player walks in it holds the
// game (CUTSCENE), switches its own box collider off, shows `sprite` at the world
// origin, switches on the intro scene `cutscene`, closes the arena with a door at
// `doorPosition` (a temporary object of the room) and drops the player's dash charge.
// Later contacts do nothing (`loop`). Without its intro scene nothing is locked (said
// once): the fight could never start behind the door.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class PlayerController;
class _GameController;
class cutscene;

class dorfecha : public eng::Behaviour {
  ENG_TYPE(dorfecha)

  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<eng::Prefab> portaFire;                // the arena door
  eng::Vec3 doorPosition;
  eng::Ref<::_GameController> _GameController;    // found by type at start
  eng::Ref<eng::Prefab> sprite;
  eng::Ref<::cutscene> cutscene;                  // the intro scene, switched off until then
  bool loop = false;                              // already entered

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
};
