#include "core/ButtonSelect.h"

#include "core/_GameController.h"
#include "core/colisorSave.h"

namespace {
constexpr double kSwitchDelay = 0.1;
constexpr size_t kShown = 1;
constexpr size_t kHidden = 2;
}  // namespace

ENG_REFLECT(ButtonSelect) {
  r.field("obj", &ButtonSelect::obj);
  r.method("CancelSave", &ButtonSelect::CancelSave);
  r.method("tempo2", &ButtonSelect::tempo2);
}

void ButtonSelect::show(size_t index, bool on) const {
  if (index < obj.size() && obj[index]) obj[index]->setActive(on);
}

void ButtonSelect::CancelSave() {
  show(kHidden, false);
  show(kShown, true);
  colisorSave::active = false;
  if (_GameController* gc = _GameController::instance.get()) gc->CurrentState = GameState::GAMEPLAY;
  else eng::logWarning("ButtonSelect: no game controller to hand control back to");
}

eng::Routine ButtonSelect::tempo2() {
  co_await eng::wait(kSwitchDelay);
  CancelSave();
}
