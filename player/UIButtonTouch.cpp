/*
 * Turns the input system's finger events into the button's two call lists. onEnable registers both
 * handlers and onDisable removes them; fingers_ links the two, so a lift is matched to its press
 * by finger id, not by position.
 */
#include "player/UIButtonTouch.h"

ENG_REFLECT(UIButtonTouch) {
  r.field("ButtonPressed", &UIButtonTouch::ButtonPressed);
  r.field("ButtonReleased", &UIButtonTouch::ButtonReleased);
}

void UIButtonTouch::onEnable() {
  eng::InputSystem& input = eng::InputSystem::get();
  input.enableMultiTouch();
  downHandler_ = input.onFingerDown(this, [this](const eng::Finger& f) {
    if (!isTopmostAt(f)) return;
    // Erasing first keeps an id in the list only once, even if its down event repeats without a
    // lift.
    std::erase(fingers_, f.id);
    fingers_.push_back(f.id);
    eng::ui::invokeCalls(ButtonPressed, gameObject());
  });
  upHandler_ = input.onFingerUp(this, [this](const eng::Finger& f) {
    const bool pressedHere = std::erase(fingers_, f.id) > 0;
    if (pressedHere || isTopmostAt(f)) eng::ui::invokeCalls(ButtonReleased, gameObject());
  });
}

void UIButtonTouch::onDisable() {
  if (eng::InputSystem* input = eng::InputSystem::current()) {
    input->removeFingerCallback(downHandler_);
    input->removeFingerCallback(upHandler_);
  }
  downHandler_ = upHandler_ = 0;
  // A button switched off under a finger lets go of what it holds: no lift will reach it.
  const bool held = !fingers_.empty();
  // Emptied before the calls run, so a ButtonReleased call that disables the button again finds
  // nothing held.
  fingers_.clear();
  if (held) eng::ui::invokeCalls(ButtonReleased, gameObject());
}

bool UIButtonTouch::isTopmostAt(const eng::Finger& f) const {
  return eng::InputSystem::get().uiElementAt(f.screenPosition) == &gameObject();
}
