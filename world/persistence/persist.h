#pragma once
// The generic persistence component: an object that goes away for good once its id is
// listed. Other parts list the id (a scene that used the object up, a room that was
// found); this component only looks it up:
//   at creation     in the game controller's `persist`, then "salas";
//   when switched on (also right after creation)
//                   in `salasEncontradas`, then in `persist`, then "salas" again;
//   "salas"         1 s later (scaled time), in `salasEncontradas`.
// On a match its object is removed at the end of the frame. A room writes its room key
// into the id of its minimap cover's persist at its start, after the cover's creation
// checks, so the 1 s check removes the cover of a found room, also on a continue.
//
// The ids of the one-time objects of the world are compared with `persist` by exact,
// case-sensitive equality, and the list only grows during play (see persistIds.h).
#include <string>

#include "engine/engine.h"
#include "world/persistence/persistIds.h"

class _GameController;

class persist : public eng::Behaviour {
  ENG_TYPE(persist)

  std::string id = persistIds::kDefaultRoomId;
  eng::Ref<::_GameController> _GameController;  // found by type at creation

  void awake() override;
  void onEnable() override;

  eng::Routine salas();

 private:
  // Removes the object when the id is in the list; whether it was.
  bool goneIfIn(const std::vector<std::string>& list);
  ::_GameController* gc();
};
