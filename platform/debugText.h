#pragma once
// The developer text dump: a second after start, one line per text of a language text
// loader, "[MENU 0] ...", then the dialogue lines, item names and item descriptions
// (the speakers are not listed), each a copy of the line template under `content`.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

class loadXML;

class debugText : public eng::Behaviour {
  ENG_TYPE(debugText)

  eng::Ref<::loadXML> debugXML;
  eng::Ref<eng::Prefab> txPrefab;
  eng::Ref<eng::Transform> content;

  void start() override;
  eng::Routine dump();
};
