#include "core/roomProgress.h"

#include <cmath>
#include <set>
#include <string_view>

namespace {
constexpr float kRoomsPerPercent = 1.8f;
constexpr int kBasePercent = 4;
}  // namespace

namespace roomProgress {

int percentage(const std::vector<std::string>& foundRooms) {
  const std::set<std::string_view> distinct(foundRooms.begin(), foundRooms.end());
  const float share = static_cast<float>(distinct.size()) / kRoomsPerPercent;
  // nearbyint rounds in the default mode: to nearest, halves to even.
  return static_cast<int>(std::nearbyint(share)) + kBasePercent;
}

}  // namespace roomProgress
