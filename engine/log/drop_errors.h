#pragma once
// Runs f and drops any error it raises, with a debug line naming where: for handlers
// that must never let one failure stop the others.
#include <exception>
#include <string_view>

#include "engine/log/log.h"

namespace eng {

template <class F>
void dropErrors(std::string_view where, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logDebug(where, ": error dropped: ", e.what());
  } catch (...) {
    logDebug(where, ": error dropped");
  }
}

}  // namespace eng
