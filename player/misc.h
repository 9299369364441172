#pragma once
// Empty receivers for the frame calls of the player's clips, on objects that play those
// clips without being the player.
#include "engine/engine.h"

class misc : public eng::Behaviour {
  ENG_TYPE(misc)

  void attEnd() {}
  void knockEnd() {}
};
