#pragma once
// Small recording components shared by the host's contract tests.
#include <string>
#include <vector>

#include "engine/engine.h"

namespace testing_support {

// Every callback appends "<name>.<event>" to one shared journal.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class LifeRecorder : public eng::Behaviour {
  ENG_TYPE(LifeRecorder)
  std::string label = "r";
  int updates = 0;
  int fixedUpdates = 0;
  void note(const std::string& e) { journal().push_back(label + "." + e); }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
  }
  void fixedUpdate() override {
    ++fixedUpdates;
    note("fixed");
  }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

// Starts before every priority-0 type, like the play scene's controller.
class EarlyStarter : public eng::Behaviour {
  ENG_TYPE(EarlyStarter)
  void start() override { journal().push_back("early.start"); }
};

}  // namespace testing_support
