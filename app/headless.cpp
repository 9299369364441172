#include "app/headless.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/random.h"
#include "engine/res/data_dir.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"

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

namespace {

void applyLaunchSettings(const Options& options) {
  eng::Random::setLaunchSeed(options.seed);
  eng::PlatformSettings platform;
  platform.handheld = options.handheld;
  eng::Platform::configure(platform);
  if (!options.dataDir.empty()) eng::setDataDirectory(options.dataDir);
}

// Runs assets/scenes/<name>.json, which must be in the build list.
int runScene(eng::Runtime& runtime, const Options& options) {
  auto& scenes = eng::SceneManager::get();
  if (!scenes.loadSceneNow(options.scene)) {
    std::fprintf(stderr, "game: scene '%s' could not be loaded\n", options.scene.c_str());
    return 1;
  }
  for (int i = 0; i < options.frames && !eng::Platform::quitRequested(); ++i) runtime.step(1.0f / 60.0f);
  std::printf("scene=%s frames=%lld time=%.3f objects=%lld\n", scenes.activeSceneName().c_str(),
              eng::Time::frameCount, static_cast<double>(eng::Time::time), runtime.objectCount());
  eng::KeyValueStore::closeShared();
  return 0;
}

}  // namespace

int runHeadless(const Options& options) {
  applyLaunchSettings(options);
  eng::Runtime runtime;
  if (!options.scene.empty()) return runScene(runtime, options);
  auto* root = runtime.createObject("demo");
  auto* ticker = root->addComponent<DemoTicker>();
  runtime.createObject("child", root);
  runtime.stepFrames(options.frames);
  std::printf("frames=%lld time=%.3f objects=%lld updates=%d ticks=%d\n", eng::Time::frameCount,
              static_cast<double>(eng::Time::time), runtime.objectCount(), ticker->updates,
              ticker->ticks);
  return 0;
}

}  // namespace app
