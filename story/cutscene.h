#pragma once
// The scripted-scene director, one per story trigger. Only the fields that the death
// sequence re-arms for the first boss fight's retry are here so far: whether the scene
// is running, the dialogue line it starts at and its persistence id.
#include <string>

#include "engine/engine.h"

class cutscene : public eng::Behaviour {
  ENG_TYPE(cutscene)

  bool ativo = false;    // the scene is running
  int linhaDoTexto = 0;  // index of the current dialogue line
  std::string id = "548g1rwe8qwcjkli8io7yr84";  // persistence id; each scene has its own
};
