// The options tab's return to the title: the save-slot keeper goes before the title
// scene wakes (so the title's own keeper serves), time runs again, and a title that
// cannot be loaded leaves the player in the menu.
#include <gtest/gtest.h>

#include <string>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/temp_dir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts, when the title wakes, the keepers alive besides the title's own.
class TitleProbe : public eng::Behaviour {
  ENG_TYPE(TitleProbe)
  static inline int keepersAtWake = -1;
  void awake() override {
    keepersAtWake = 0;
    for (const auto& go : eng::rt().objects())
      if (!go->isBeingDestroyed() && !go->isTemplate() && go->getComponent("saveLoad")) ++keepersAtWake;
  }
};

}  // namespace

ENG_REFLECT(TitleProbe) { (void)r; }

namespace {

// The play scene's pieces that matter here: the menu root, the controller and, when
// the game came from the title, the keeper (the test binary registers a stand-in under
// the keeper's type name).
const char* kPlay = R"({"objects": [
  {"name": "Pause", "active": false},
  {"name": "_GameController", "components": [{"type": "_GameController",
                                             "fields": {"CurrentState": 1, "Pause": "Pause"}}]},
  {"name": "keeper", "components": [{"type": "saveLoad"}]}]})";
const char* kPlayAlone = R"({"objects": [
  {"name": "Pause", "active": false},
  {"name": "_GameController", "components": [{"type": "_GameController",
                                             "fields": {"CurrentState": 1, "Pause": "Pause"}}]}]})";
const char* kTitle = R"({"objects": [
  {"name": "keeper", "components": [{"type": "saveLoad"}]},
  {"name": "probe", "components": [{"type": "TitleProbe"}]}]})";

class ReturnToTitle : public testing::Test {
 protected:
  testutil::TempAssets assets;
  eng::Runtime rt;
  eng::SceneManager& scenes = eng::SceneManager::get();
  _GameController* gc = nullptr;

  // The play scene with the menu open on the options tab's confirmation.
  void play(const char* scene, std::vector<std::string> buildList) {
    assets.write("scenes/jogo.json", scene);
    scenes.setBuildList(std::move(buildList));
    TitleProbe::keepersAtWake = -1;
    ASSERT_TRUE(scenes.loadSceneNow("jogo"));
    if (eng::GameObject* keeper = rt.find("keeper")) eng::SceneManager::keepAcrossLoads(*keeper);
    rt.stepFrames(2, kFrame);
    gc = _GameController::instance.get();
    ASSERT_NE(gc, nullptr);
    gc->OpenMenu();
    gc->CurrentState = GameState::CONFIG;
    gc->OpenConfirmHome();
    ASSERT_EQ(eng::Time::timeScale, 0.0f);
  }
};

TEST_F(ReturnToTitle, TheOldKeeperGoesBeforeTheTitleWakesAndTimeRunsAgain) {
  assets.write("scenes/Titulo.json", kTitle);
  eng::InputDevice* pad = eng::InputSystem::get().addDevice("XInputController");
  play(kPlay, {"jogo", "Titulo"});
  eng::Ref<eng::GameObject> oldKeeper{rt.find("keeper")};
  ASSERT_TRUE(oldKeeper);
  gc->confirmHome();
  rt.stepFrames(1, kFrame);
  EXPECT_EQ(scenes.activeSceneName(), "Titulo");
  EXPECT_EQ(TitleProbe::keepersAtWake, 1) << "only the title's own keeper was there when it woke";
  EXPECT_FALSE(oldKeeper);
  EXPECT_NE(rt.find("keeper"), nullptr) << "the title's keeper serves";
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_FALSE(_GameController::instance);
  EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(pad->highMotorSpeed(), 0.0f);
  rt.stepFrames(3, kFrame);
  EXPECT_EQ(eng::Time::timeScale, 1.0f) << "nothing of the play scene stops time again";
}

TEST_F(ReturnToTitle, APlaySceneStartedAloneStillReturns) {
  assets.write("scenes/Titulo.json", kTitle);
  play(kPlayAlone, {"jogo", "Titulo"});
  gc->confirmHome();
  rt.stepFrames(1, kFrame);
  EXPECT_EQ(scenes.activeSceneName(), "Titulo");
  EXPECT_EQ(TitleProbe::keepersAtWake, 1);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
}

TEST_F(ReturnToTitle, ATitleOutsideTheBuildListLeavesTheMenuAndTheKeeper) {
  play(kPlay, {"jogo"});
  eng::LogCapture log;
  gc->confirmHome();
  rt.stepFrames(2, kFrame);
  EXPECT_TRUE(log.contains("cannot load scene 'Titulo'"));
  EXPECT_EQ(scenes.activeSceneName(), "jogo");
  EXPECT_EQ(gc->CurrentState, GameState::CONFIG) << "back on the options tab";
  EXPECT_EQ(eng::Time::timeScale, 0.0f) << "the menu is still open";
  EXPECT_NE(rt.find("keeper"), nullptr);
  gc->OpenMenu();
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY) << "and closes as usual";
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
}

TEST_F(ReturnToTitle, ATitleThatFailsToLoadBringsTheMenuBack) {
  play(kPlayAlone, {"jogo", "Titulo"});  // listed, but there is no such file
  eng::LogCapture log;
  gc->confirmHome();
  rt.stepFrames(2, kFrame);
  EXPECT_EQ(scenes.activeSceneName(), "jogo");
  EXPECT_TRUE(log.contains("the title did not load"));
  EXPECT_EQ(gc->CurrentState, GameState::CONFIG);
  EXPECT_EQ(eng::Time::timeScale, 0.0f);
}

}  // namespace
