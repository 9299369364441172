#pragma once
// Developer gamepad probe: at start writes the control paths of the current gamepad's
// directional pad to its label and to the debug log.
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas.h"

class DescobrirDirecional : public eng::Behaviour {
  ENG_TYPE(DescobrirDirecional)

  eng::Ref<eng::ui::Text> debugText;

  void start() override;

  // The text for the current gamepad, or "Nenhum controle conectado." without one
  // (`found` says which).
  static std::string dpadPaths(bool& found);
};
