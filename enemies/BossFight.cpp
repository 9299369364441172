/*
 * Keeps a single record of the fight, which bosses fill through report and phase and readers see
 * live through the reference from current.
 */
#include "enemies/BossFight.h"

#include <algorithm>

#include "engine/time/statics.h"

namespace {
BossFight fight;
eng::StaticReset resetFight([] { fight = BossFight{}; });

void take(const std::string& boss) {
  // Another boss's name wipes the whole record, phases included; the same name keeps it, so the
  // phase list survives repeated reports.
  if (fight.boss == boss) return;
  fight = BossFight{};
  fight.boss = boss;
}
}  // namespace

void BossFight::report(const std::string& boss, float x, float y, float life, float lifeMax, const std::string& state) {
  take(boss);
  fight.x = x;
  fight.y = y;
  fight.life = life;
  fight.lifeMax = lifeMax;
  fight.state = state;
}

void BossFight::phase(const std::string& boss, const std::string& name) {
  take(boss);
  if (std::find(fight.phases.begin(), fight.phases.end(), name) == fight.phases.end()) fight.phases.push_back(name);
}

const BossFight& BossFight::current() { return fight; }

std::string BossFight::phaseList() const {
  std::string out;
  for (const std::string& p : phases) out += (out.empty() ? "" : ",") + p;
  return out;
}
