/*
 * Keeps a record of statistic calls and resets in file-level state, which clearRecord() empties,
 * also as the callback handed to StaticReset.
 */
#include "platform/Achievement.h"

#include "engine/time/statics.h"

namespace {
std::vector<Achievement::StatCall> g_stats;
int g_resets = 0;
eng::StaticReset g_resetStatics([] { Achievement::clearRecord(); });
}  // namespace

void Achievement::UnlockAchievement(std::string_view key) { (void)key; }

// Stores its own copy of the key, so the caller's text may go away afterwards.
void Achievement::SetStat(std::string_view key, std::int32_t value) { g_stats.push_back({std::string(key), value}); }

void Achievement::ResetAchievement() { ++g_resets; }

const std::vector<Achievement::StatCall>& Achievement::statCalls() { return g_stats; }
int Achievement::resetCount() { return g_resets; }

void Achievement::clearRecord() {
  g_stats.clear();
  g_resets = 0;
}
