/*
 * Shows the current gamepad's D-pad paths on a label at start and logs them, or logs the device
 * list when dpadPaths() reports no gamepad.
 */
#include "platform/DebugController.h"

#include "engine/input/input_system.h"
#include "platform/DescobrirDirecional.h"

ENG_REFLECT(DebugController) { r.field("debugText", &DebugController::debugText); }

void DebugController::start() {
  if (!debugText) {
    eng::logError("DebugController on '", gameObject().name, "': no text label is bound");
    return;
  }
  eng::InputSystem& input = eng::InputSystem::get();
  // Must come before dpadPaths(), so that the gamepad lookup works on updated input state.
  input.update();
  bool found = false;
  debugText->text = DescobrirDirecional::dpadPaths(found);
  if (found) {
    eng::logDebug(debugText->text);
    return;
  }
  eng::logDebug("Dispositivos detectados:");
  for (eng::InputDevice* d : input.devices())
    eng::logDebug("Nome: ", d->name(), ", Layout: ", d->layout(), ", Path: /", d->layout());
}
