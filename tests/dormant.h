// A component added switched off to an active object, as the scene data has the host
// objects of many features (a controller the scene wakes later, a boss before its fight).
#pragma once

#include "engine/engine.h"

namespace testutil {

template <class T>
T* dormant(eng::GameObject* go) {
  go->setActive(false);
  auto* c = go->addComponent<T>();
  c->setEnabled(false);
  go->setActive(true);
  return c;
}

}  // namespace testutil
