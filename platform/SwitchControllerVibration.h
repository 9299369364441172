#pragma once
// Console rumble; no behaviour (rumble itself is the game controller's).
#include "engine/engine.h"

class SwitchControllerVibration : public eng::Behaviour {
  ENG_TYPE(SwitchControllerVibration)
};
