#include "player/UIButtonTouch.h"

ENG_REFLECT(UIButtonTouch) {
  r.field("ButtonPressed", &UIButtonTouch::ButtonPressed);
  r.field("ButtonReleased", &UIButtonTouch::ButtonReleased);
}

void UIButtonTouch::onEnable() {
  eng::InputSystem& input = eng::InputSystem::get();
  input.enableMultiTouch();
  downHandler_ = input.onFingerDown(this, [this](const eng::Finger& f) {
    if (isTopmostAt(f)) eng::ui::invokeCalls(ButtonPressed, gameObject());
  });
  upHandler_ = input.onFingerUp(this, [this](const eng::Finger& f) {
    if (isTopmostAt(f)) eng::ui::invokeCalls(ButtonReleased, gameObject());
  });
}

void UIButtonTouch::onDisable() {
  if (eng::InputSystem* input = eng::InputSystem::current()) {
    input->removeFingerCallback(downHandler_);
    input->removeFingerCallback(upHandler_);
  }
  downHandler_ = upHandler_ = 0;
}

bool UIButtonTouch::isTopmostAt(const eng::Finger& f) const {
  return eng::InputSystem::get().uiElementAt(f.screenPosition) == &gameObject();
}
