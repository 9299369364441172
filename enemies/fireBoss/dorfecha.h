#pragma once
// The fire boss arena's entry trigger. The first time the player walks in it holds the
// game (CUTSCENE), switches its own box collider off, shows `sprite` at the world
// origin, switches on the intro scene `cutscene`, closes the arena with a door at
// `doorPosition` (a temporary object of the room) and drops the player's dash charge.
// Later contacts do nothing (`loop`). Without its intro scene nothing is locked (said
// once): the fight could never start behind the door.
//
// A lost fight: when the player dies, the next room entry's clean-up removes the
// room's temporary objects, the door and the boss that the intro spawned with them.
// Once both are gone while the boss is not beaten (the id of the intro's boss template,
// `cutscene`.obj[0], is not in `persist`), the trigger waits for the player again:
// `loop` cleared, its collider on, the intro switched off and set back to its first
// line. The next walk-in closes the arena and plays the intro anew, which brings a
// fresh boss.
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
  void update() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;

  // Whether the fight behind the door was lost: the door and the intro's boss are gone
  // and the boss is not beaten.
  bool fightLost() const;

 private:
  void rearm();
  bool beaten() const;
  eng::Ref<eng::GameObject> door_;  // the door this entry closed the arena with
  bool closed_ = false;             // a door was made (so its absence means something)
  bool introOpened_ = false;        // the intro has opened once (it will not autostart again)
  int firstLine_ = 0;               // the intro's first line, as scene data set it
};
