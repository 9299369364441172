/*
 * Connects one input action to the controls screen: at start-up it finds the screen, opens it,
 * enables the action in the screen's asset and hands each press on to OnDefaultPerformed. A
 * missing screen or action ends in a warning and no connection.
 */
#include "core/DefaultInput.h"

#include "core/ButtonMapping.h"

namespace {
constexpr const char* kDefaultAction = "default";
}

ENG_REFLECT(DefaultInput) { r.field("ButtonMapping", &DefaultInput::ButtonMapping); }

void DefaultInput::start() {
  if (!ButtonMapping) ButtonMapping = gameObject().getComponent<::ButtonMapping>();
  ::ButtonMapping* m = ButtonMapping.get();
  if (!m) {
    eng::logWarning("DefaultInput on '", gameObject().name, "': no controls screen to reset");
    return;
  }
  m->open();
  eng::InputAction* reset = m->inputActions ? m->inputActions->findAction(kDefaultAction) : nullptr;
  if (!reset) {
    eng::logWarning("DefaultInput: no action \"", kDefaultAction, "\"; the bindings are reset by no key");
    return;
  }
  reset->enable();
  // The callback holds a Ref, not the raw pointer, so a press after the screen is gone does
  // nothing.
  eng::Ref<::ButtonMapping> screen = m;
  reset->onPerformed(this, [screen](const eng::InputCallbackContext&) {
    if (::ButtonMapping* s = screen.get()) s->OnDefaultPerformed();
  });
}
