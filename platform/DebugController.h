#pragma once
// Developer gamepad probe: as DescobrirDirecional, after a manual input update; with no
// gamepad it also lists every connected device's name, layout and path.
#include "engine/engine.h"
#include "engine/ui/canvas.h"

class DebugController : public eng::Behaviour {
  ENG_TYPE(DebugController)

  eng::Ref<eng::ui::Text> debugText;

  void start() override;
};
