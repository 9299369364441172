#include "core/ButtonNavegation.h"

namespace {
constexpr const char* kMoveAction = "movimento";
}

ENG_REFLECT(ButtonNavegation) {
  r.field("Vertical", &ButtonNavegation::Vertical);
  r.field("buttons", &ButtonNavegation::buttons);
  r.field("currentButton", &ButtonNavegation::currentButton);
  r.field("inputActions", &ButtonNavegation::inputActions);
}

void ButtonNavegation::start() {
  currentButton = 0;
  asset_ = eng::InputActionAsset::load(inputActions);
  movmentAction = asset_ ? asset_->findAction(kMoveAction) : nullptr;
  if (!movmentAction) {
    eng::logWarning("ButtonNavegation on '", gameObject().name, "': no action \"", kMoveAction,
                    "\" in '", inputActions, "'");
    return;
  }
  movmentAction->enable();
  movmentAction->onPerformed(this, [this](const eng::InputCallbackContext& c) { onMove(c); });
  movmentAction->onCancelled(this, [this](const eng::InputCallbackContext&) { onRelease(); });
}

void ButtonNavegation::onMove(const eng::InputCallbackContext& context) {
  movementInput = context.readValueVec2();
  if (diressionalpress) return;
  diressionalpress = true;
  int step = 0;
  if (Vertical) step = movementInput.y > 0 ? -1 : movementInput.y < 0 ? 1 : 0;
  else step = movementInput.x < 0 ? -1 : movementInput.x > 0 ? 1 : 0;
  const int count = static_cast<int>(buttons.size());
  if (count == 0) return;
  currentButton += step;
  if (currentButton > count - 1) currentButton = 0;
  else if (currentButton < 0) currentButton = count - 1;
  // Every push selects the current button, also one across the list that moves
  // nothing: the selection comes back to the list when it was taken elsewhere.
  selectCurrent();
}

void ButtonNavegation::onRelease() {
  diressionalpress = false;
  movementInput = {};
}

// A button that is gone or cannot take the selection is passed over quietly.
void ButtonNavegation::selectCurrent() {
  if (currentButton < 0 || currentButton >= static_cast<int>(buttons.size())) return;
  if (eng::ui::Button* b = buttons[static_cast<size_t>(currentButton)].get()) b->select();
}
