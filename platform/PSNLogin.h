#pragma once
// Console network login; no behaviour on this platform.
#include "engine/engine.h"

class PSNLogin : public eng::Behaviour {
  ENG_TYPE(PSNLogin)
};
