#include "app/headless.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/input/scripted_input.h"

namespace app {
namespace {

// A stand-in scene until scene files are read: a few objects that step and wait.
class DemoTicker : public eng::Behaviour {
  ENG_TYPE(DemoTicker)
  int updates = 0;
  int ticks = 0;
  void update() override { ++updates; }
  eng::Routine tick() {
    for (;;) {
      ++ticks;
      co_await eng::wait(0.5);
    }
  }
  void start() override { startRoutine("tick"); }
};

}  // namespace

ENG_REFLECT(DemoTicker) {
  r.field("updates", &DemoTicker::updates);
  r.method("tick", &DemoTicker::tick);
}

int runHeadless(const Options& options) {
  eng::Runtime runtime;
  eng::ScriptedInput script;
  if (!options.input.empty()) {
    std::vector<std::string> errors;
    if (!script.loadFile(options.input, errors)) {
      for (const auto& e : errors) std::fprintf(stderr, "game: %s: %s\n", options.input.c_str(), e.c_str());
      return 2;
    }
    script.attach(eng::InputSystem::get());
  }
  auto* root = runtime.createObject("demo");
  auto* ticker = root->addComponent<DemoTicker>();
  runtime.createObject("child", root);
  runtime.stepFrames(options.frames);
  std::printf("frames=%lld time=%.3f objects=%lld updates=%d ticks=%d", eng::Time::frameCount,
              static_cast<double>(eng::Time::time), runtime.objectCount(), ticker->updates,
              ticker->ticks);
  if (!options.input.empty()) std::printf(" input=%zu/%zu", script.applied(), script.applied() + script.pending());
  std::printf("\n");
  return 0;
}

}  // namespace app
