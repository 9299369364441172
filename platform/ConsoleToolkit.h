#pragma once
// The console toolkit wrapper: one scene-independent instance, nothing more on this
// platform.
#include "core/PersistentSingleton.h"

class ConsoleToolkit : public PersistentSingleton<ConsoleToolkit> {
  ENG_TYPE(ConsoleToolkit)
};
