#pragma once
// The boss fight under way, as the bosses report it: which boss, its life, its state,
// and the names of its phase routines in the order they first started. The headless
// summary prints it (" boss=chefe1 life=60/60 state=ATAQUE1 phases=stage1,stage4").
// Each new runtime starts without one.
#include <string>
#include <vector>

struct BossFight {
  std::string boss;  // empty: no boss has reported
  float x = 0, y = 0;  // where it stands
  float life = 0;
  float lifeMax = 0;
  std::string state;
  std::vector<std::string> phases;

  // The boss's numbers now.
  static void report(const std::string& boss, float x, float y, float life, float lifeMax, const std::string& state);
  // A phase routine started; a name already listed is not listed again.
  static void phase(const std::string& boss, const std::string& name);
  static const BossFight& current();
  // "stage1,stage2"
  std::string phaseList() const;
};
