/*
 * Hides key labels and their icon for callers such as autotextKey, and searches the input system's
 * device names for a word. Null labels and icons are skipped.
 */
#include "core/joybutton.h"

#include "core/options.h"
#include "engine/input/input_system.h"

ENG_REFLECT(joybutton) {
  r.field("xboxIcons", &joybutton::xboxIcons);
  r.field("ps5Icons", &joybutton::ps5Icons);
  r.field("switchIcons", &joybutton::switchIcons);
  r.field("steamDeckIcons", &joybutton::steamDeckIcons);
}

// Hiding a label also empties it, so a key written just before is lost; showing one leaves its
// text alone.
void joybutton::ocultaTexto(eng::ui::Text* text, eng::ui::Text* text3d, bool status) {
  for (eng::ui::Text* label : {text, text3d}) {
    if (!label) continue;
    label->gameObject().setActive(status);
    if (!status) label->text.clear();
  }
}

void joybutton::check(eng::ui::Image* icon, const eng::InputAction* action, eng::ui::Text* text,
                      eng::ui::Text* text3d) {
  (void)action;  // every device hides its labels on this build
  ocultaTexto(text, text3d, false);
  if (icon) icon->gameObject().setActive(false);
}

// Matches part of a name regardless of ASCII case: "XBOX" finds a device called "Xbox Pad". An
// empty word matches the first device.
bool joybutton::checkControler(std::string_view word) {
  eng::InputSystem* input = eng::InputSystem::current();
  if (!input) return false;
  const std::vector<eng::InputDevice*> devices = input->devices();
  if (devices.empty()) return false;
  const std::string wanted = eng::toLowerAscii(word);
  eng::ui::Text* debug = options::instance ? options::instance->Textps4.get() : nullptr;
  for (const eng::InputDevice* d : devices) {
    const std::string name = eng::toLowerAscii(d->name());
    // The debug label ends up with the matching name, or the last one examined if none matches.
    if (debug) debug->text = name;
    if (name.find(wanted) != std::string::npos) return true;
  }
  return false;
}
