#pragma once
// Self-destruct timers: the object removes itself TempoParaDestruir seconds
// (autoDestroy) or 0.2 s (StartDestroy) after its start.
#include "engine/engine.h"

class autoDestroy : public eng::Behaviour {
  ENG_TYPE(autoDestroy)

  float TempoParaDestruir = 1;  // seconds

  void start() override;
};

class StartDestroy : public eng::Behaviour {
  ENG_TYPE(StartDestroy)

  void start() override;
};
