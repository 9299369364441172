#pragma once
// On the player: takes the passage door's "fadeportain" and "fadeportaout" (the player's
// own look does not change during a passage; the screen fade does that).
#include "engine/engine.h"

class fadeporta : public eng::Behaviour {
  ENG_TYPE(fadeporta)

  void fadeportain() {}
  void fadeportaout() {}
};
