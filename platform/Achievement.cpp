#include "platform/Achievement.h"

void Achievement::UnlockAchievement(std::string_view key) { (void)key; }

void Achievement::SetStat(std::string_view key, std::int32_t value) {
  (void)key;
  (void)value;
}

void Achievement::ResetAchievement() {}
