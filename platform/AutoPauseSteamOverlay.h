#pragma once
// A desktop store overlay pause; no behaviour on this platform.
#include "engine/engine.h"

class AutoPauseSteamOverlay : public eng::Behaviour {
  ENG_TYPE(AutoPauseSteamOverlay)
  bool overlayWasActive = false;
};
