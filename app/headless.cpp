#include "app/headless.h"

#include <cstdio>

#include "app/view.h"
#include "engine/engine.h"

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
  auto* root = runtime.createObject("demo");
  auto* ticker = root->addComponent<DemoTicker>();
  runtime.createObject("child", root);
  app::setupHeadlessView(runtime, options);
  runtime.stepFrames(options.frames);
  if (!app::writeScreenshot(runtime, options)) return 1;
  std::printf("frames=%lld time=%.3f objects=%lld updates=%d ticks=%d\n", eng::Time::frameCount,
              static_cast<double>(eng::Time::time), runtime.objectCount(), ticker->updates,
              ticker->ticks);
  return 0;
}

}  // namespace app
