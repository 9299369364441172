#pragma once
// A scene change by name: at once when the scene starts (`Autochange`), else when the
// player interacts with it. The load is immediate, without the loading screen; the
// mouse cursor is hidden from the start.
#include <string>

#include "engine/engine.h"

class changeScene : public eng::Behaviour {
  ENG_TYPE(changeScene)

  std::string NomeDaFase;   // the scene loaded
  bool Autochange = false;  // load during start

  void start() override;
  void interacao();
};
