#pragma once
// The desktop store's achievement and statistics facade; empty on this platform.
// Only the developer achievement test panel calls it. Each call is recorded (in the
// order made) so that tests and headless runs can see what would have reached the
// store; `clearRecord` forgets them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Achievement {
 public:
  Achievement() = delete;

  static void UnlockAchievement(std::string_view key);
  static void SetStat(std::string_view key, std::int32_t value);
  static void ResetAchievement();

  struct StatCall {
    std::string key;
    std::int32_t value = 0;
    bool operator==(const StatCall&) const = default;
  };
  static const std::vector<StatCall>& statCalls();
  static int resetCount();
  static void clearRecord();
};
