#include "app/headless.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/physics/physics.h"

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
  // A box falling onto a floor, until the player lands.
  runtime.createObject("floor")->addComponent<eng::BoxCollider2D>()->setSize({10, 1});
  auto* crate = runtime.createObject("crate");
  crate->transform().setPosition({0, 5, 0});
  crate->addComponent<eng::Rigidbody2D>();
  crate->addComponent<eng::BoxCollider2D>();
  runtime.stepFrames(options.frames);
  std::printf("frames=%lld time=%.3f objects=%lld updates=%d ticks=%d crate_y=%.2f\n", eng::Time::frameCount,
              static_cast<double>(eng::Time::time), runtime.objectCount(), ticker->updates,
              ticker->ticks, static_cast<double>(crate->transform().position().y));
  return 0;
}

}  // namespace app
