#include "player/InputCheck.h"

#include "core/_GameController.h"

namespace {
constexpr double kCheckInterval = 1.0;
}

ENG_REFLECT(InputCheck) {
  r.field("btnAgarrao", &InputCheck::btnAgarrao);
  r.field("btnDash", &InputCheck::btnDash);
  r.method("checa", &InputCheck::checa);
}

void InputCheck::start() { startRoutine("checa"); }

// Routines end when the object is switched off; switched on again, the checks go on.
void InputCheck::onEnable() {
  if (hasStarted() && routineCount("checa") == 0) startRoutine("checa");
}

eng::Routine InputCheck::checa() {
  for (;;) {
    co_await eng::wait(kCheckInterval);
    check();
  }
}

void InputCheck::check() {
  _GameController* gc = _GameController::instance.get();
  if (!gc) return;
  if (btnAgarrao) btnAgarrao->setActive(gc->colar);
  if (btnDash) btnDash->setActive(gc->luvas);
}
