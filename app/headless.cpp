#include "app/headless.h"

#include <cstdio>

#include "app/scene_start.h"
#include "app/view.h"
#include "core/_GameController.h"
#include "core/saveLoad.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/platform/random.h"
#include "engine/res/data_dir.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"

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

void printInputSummary(const Options& options, const eng::ScriptedInput& script) {
  if (!options.input.empty()) std::printf(" input=%zu/%zu", script.applied(), script.applied() + script.pending());
  std::printf("\n");
}

// The save slots held in the store: " slots=savegame1,savegame3", a damaged one
// that cannot be read as a record marked "(damaged)", or " slots=none".
void printStoredSlots() {
  const eng::KeyValueStore& store = eng::KeyValueStore::shared();
  std::string slots;
  for (const char* key : {"savegame1", "savegame2", "savegame3"}) {
    const eng::StoredValue v = store.read(key);
    if (v.missing()) continue;
    if (!slots.empty()) slots += ',';
    slots += key;
    PlayerData record;
    if (!saveLoad::readRecord(v, record).empty()) slots += "(damaged)";
  }
  std::printf(" slots=%s", slots.empty() ? "none" : slots.c_str());
}

// The scene the dialogue box belongs to and its line: " cutscene=guarda line=21
// box=shown", or " cutscene=none".
void printSpeakingScene(const _GameController& gc) {
  const auto* scene = dynamic_cast<const cutscene*>(gc.cutscene.get());
  if (!scene) {
    std::printf(" cutscene=none");
    return;
  }
  const bool shown = gc.hudchat && gc.hudchat->activeInHierarchy();
  std::printf(" cutscene=%s line=%d box=%s", scene->gameObject().name.c_str(), scene->linhaDoTexto,
              shown ? "shown" : "hidden");
}

// Runs assets/scenes/<name>.json, which must be in the build list.
int runScene(eng::Runtime& runtime, const Options& options, const eng::ScriptedInput& script) {
  auto& scenes = eng::SceneManager::get();
  app::setupHeadlessView(runtime, options);
  if (!scenes.loadSceneNow(options.scene)) {
    std::fprintf(stderr, "game: scene '%s' could not be loaded\n", options.scene.c_str());
    return 1;
  }
  applySceneOptions(options);
  for (int i = 0; i < options.frames && !eng::Platform::quitRequested(); ++i) {
    runtime.step(1.0f / 60.0f);
    app::syncHeadlessResolution(runtime);
    applySceneOptions(options);
  }
  if (!app::writeScreenshot(runtime, options)) return 1;
  std::printf("scene=%s frames=%lld time=%.3f objects=%lld", scenes.activeSceneName().c_str(),
              eng::Time::frameCount, static_cast<double>(eng::Time::time), runtime.objectCount());
  if (const _GameController* gc = _GameController::instance.get())
    std::printf(" state=%s level=%d life=%d/%d mana=%s/%s gold=%d playtime=%s", gameStateName(gc->CurrentState),
                gc->level, gc->HpMin, gc->HpMax, _GameController::numberText(gc->Mpmin).c_str(),
                _GameController::numberText(gc->Mpmax).c_str(), gc->gold, gc->timeText.c_str());
  if (const _GameController* gc = _GameController::instance.get())
    std::printf(" xp=%s/%s inventory=%zu", _GameController::numberText(gc->XpMin).c_str(),
                _GameController::numberText(gc->XpMax).c_str(), gc->itemInventory.size());
  if (const _GameController* gc = _GameController::instance.get()) printSpeakingScene(*gc);
  if (const PlayerController* p = PlayerController::instance.get()) {
    const eng::Vec3 at = p->transform().position();
    std::printf(" player=%.2f,%.2f,%.2f facing=%s ground=%d anim=%s", static_cast<double>(at.x),
                static_cast<double>(at.y), static_cast<double>(at.z), p->facingRight() ? "right" : "left",
                p->ground ? 1 : 0, p->playeranimation ? p->playeranimation->currentStateName().c_str() : "-");
  }
  printStoredSlots();
  printInputSummary(options, script);
  eng::KeyValueStore::closeShared();
  return 0;
}

}  // namespace

int runHeadless(const Options& options) {
  applyLaunchSettings(options);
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
  if (!options.scene.empty()) return runScene(runtime, options, script);
  auto* root = runtime.createObject("demo");
  auto* ticker = root->addComponent<DemoTicker>();
  runtime.createObject("child", root);
  // A box falling onto a floor.
  runtime.createObject("floor")->addComponent<eng::BoxCollider2D>()->setSize({10, 1});
  auto* crate = runtime.createObject("crate");
  crate->transform().setPosition({0, 5, 0});
  crate->addComponent<eng::Rigidbody2D>();
  crate->addComponent<eng::BoxCollider2D>();
  app::setupHeadlessView(runtime, options);
  runtime.stepFrames(options.frames);
  if (!app::writeScreenshot(runtime, options)) return 1;
  std::printf("frames=%lld time=%.3f objects=%lld updates=%d ticks=%d crate_y=%.2f", eng::Time::frameCount,
              static_cast<double>(eng::Time::time), runtime.objectCount(), ticker->updates,
              ticker->ticks, static_cast<double>(crate->transform().position().y));
  printInputSummary(options, script);
  return 0;
}

}  // namespace app
