#pragma once
// The desktop store's achievement and statistics facade; empty on this platform.
// Only the developer achievement test panel calls it.
#include <cstdint>
#include <string_view>

class Achievement {
 public:
  Achievement() = delete;

  static void UnlockAchievement(std::string_view key);
  static void SetStat(std::string_view key, std::int32_t value);
  static void ResetAchievement();
};
