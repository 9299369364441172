#pragma once
// Marks a logo shown for one language: scene data sets the logo and the language's
// label; it does nothing by itself.
#include <string>

#include "engine/engine.h"

class ChinesLogo : public eng::Behaviour {
  ENG_TYPE(ChinesLogo)

  eng::Ref<eng::GameObject> chinesLogo;
  std::string idioma;
};
