#pragma once
// Process-wide state that outlives a scene (published instances, class-wide flags)
// registers a reset here, so that each new runtime, and each test, starts clean.
#include <functional>

namespace eng {

class StaticReset {
 public:
  explicit StaticReset(std::function<void()> reset);
  // Runs every registered reset, in registration order.
  static void resetAll();
};

}  // namespace eng
