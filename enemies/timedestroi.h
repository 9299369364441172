#pragma once
// The delayed remover: its routine "tempo" (started by the message of that name) waits
// 4 s, leaves `fx` where the object is and removes the object.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class timedestroi : public eng::Behaviour {
  ENG_TYPE(timedestroi)

  eng::Ref<eng::Prefab> fx;

  eng::Routine tempo();
};
