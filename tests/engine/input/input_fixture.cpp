/*
 * Turns the callbacks of an action into text lines led by the frame count, so a test can compare a
 * whole run of input with a plain list of strings.
 */
#include "tests/engine/input/input_fixture.h"

#include <cstdio>

namespace input_test {

ENG_REFLECT(Recorder) { (void)r; }

std::string describe(const eng::InputCallbackContext& c) {
  const char* phase = c.started() ? "started" : c.performed() ? "performed" : "cancelled";
  char v[64];
  // %.4g drops trailing zeros: 1.0f prints as 1, 0.5f as 0.5.
  std::snprintf(v, sizeof v, "(%.4g,%.4g)", static_cast<double>(c.value.x), static_cast<double>(c.value.y));
  return std::string(phase) + " " + c.action->name() + " " + v + (c.control.empty() ? "" : " " + c.control);
}

void Recorder::listen(eng::InputAction& a) {
  auto rec = [this](const eng::InputCallbackContext& c) {
    if (log) log->push_back(std::to_string(eng::Time::frameCount) + " " + describe(c));
  };
  a.onStarted(this, rec);
  a.onPerformed(this, rec);
  a.onCancelled(this, rec);
}

}  // namespace input_test
