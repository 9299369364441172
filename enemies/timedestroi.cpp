/*
 * Runs the delayed removal as a coroutine that spawns the effect before destroying the object
 * whose place it takes.
 */
#include "enemies/timedestroi.h"

namespace {
constexpr double kDelay = 4.0;  // seconds
}

ENG_REFLECT(timedestroi) {
  r.field("fx", &timedestroi::fx);
  r.method("tempo", &timedestroi::tempo);
}

eng::Routine timedestroi::tempo() {
  co_await eng::wait(kDelay);
  if (fx) eng::instantiate(fx, transform().position(), transform().localRotation());
  eng::destroy(&gameObject());
}
