#pragma once
// Desktop store start-up; its start step is empty on this platform.
#include "engine/engine.h"

class SteamScript : public eng::Behaviour {
  ENG_TYPE(SteamScript)
  void start() override {}
};
