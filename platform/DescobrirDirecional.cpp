/*
 * Builds the D-pad control paths from the current gamepad's layout name and shows them at start.
 */
#include "platform/DescobrirDirecional.h"

#include "engine/input/input_system.h"

ENG_REFLECT(DescobrirDirecional) { r.field("debugText", &DescobrirDirecional::debugText); }

std::string DescobrirDirecional::dpadPaths(bool& found) {
  eng::InputDevice* pad = eng::InputSystem::get().currentGamepad();
  found = pad != nullptr;
  if (!pad) return "Nenhum controle conectado.";
  // A layout named "Gamepad" gives "/Gamepad/dpad/up" and so on.
  const std::string p = "/" + pad->layout();
  return "Caminhos do D-Pad:\n" + p + "/dpad/up\n" + p + "/dpad/down\n" + p + "/dpad/left\n" + p + "/dpad/right\n";
}

void DescobrirDirecional::start() {
  if (!debugText) {
    eng::logError("DescobrirDirecional on '", gameObject().name, "': no text label is bound");
    return;
  }
  bool found = false;
  // The label is written in both cases, the log only with a gamepad.
  debugText->text = dpadPaths(found);
  if (found) eng::logDebug(debugText->text);
}
