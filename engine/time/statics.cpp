/*
 * Collects reset callbacks in a function-local static list, so registering works even during
 * static initialisation of other files.
 */
#include "engine/time/statics.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

StaticReset::StaticReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void StaticReset::resetAll() {
  for (auto& r : resets()) r();
}

}  // namespace eng
