/*
 * Enabling starts a routine that waits a thousandth of a real second, then selects the button if
 * one is set. The platform check first overwrites the reflected mobile value, and handhelds skip
 * the routine.
 */
#include "core/fistbuttonselect.h"

#include "engine/platform/platform.h"

namespace {
constexpr double kSelectDelay = 0.001;  // real seconds
}

ENG_REFLECT(fistbuttonselect) {
  r.field("buttonselect", &fistbuttonselect::buttonselect);
  r.field("mobile", &fistbuttonselect::mobile);
  r.method("selectfirst", &fistbuttonselect::selectfirst);
}

void fistbuttonselect::onEnable() {
  mobile = eng::Platform::isHandheld();
  if (!mobile) startRoutine(selectfirst(), "selectfirst");
}

eng::Routine fistbuttonselect::selectfirst() {
  co_await eng::waitRealtime(kSelectDelay);
  if (eng::ui::Selectable* b = buttonselect.get()) b->select();
}
