// The play scene's scripted scenes under the example input file: the new game's opening
// on the wrecked ship, the guard the player runs into, and Hobb behind his trigger.
#include <gtest/gtest.h>

#include <string>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"

namespace {

struct PlayScene {
  eng::Runtime rt;
  eng::LogCapture log;
  eng::ScriptedInput script;
  _GameController* gc = nullptr;

  explicit PlayScene(bool intro) {
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    gc = _GameController::instance.get();
    if (gc && intro) gc->debugCutscene = false;  // as `game --intro` does
  }
  eng::GameObject* find(const char* path) const {
    eng::GameObject* root = rt.find("historia");
    return root ? root->findPath(path) : nullptr;
  }
  std::string speaker() const { return gc->textNick->text; }
  std::string line() const { return gc->textchat->text; }
  std::string scene() const { return gc->cutscene ? gc->cutscene->gameObject().name : "none"; }
  bool boxShown() const { return gc->hudchat->activeSelf(); }
  float px() const { return PlayerController::instance->transform().position().x; }
  // Steps to the end of frame `f`.
  void to(int f) {
    while (eng::Time::frameCount < f) rt.step(1.0f / 60);
  }
};

TEST(StoryInPlayScene, TheExampleInputPlaysTheNewGamesScenes) {
  PlayScene s(true);
  ASSERT_TRUE(s.gc);
  std::vector<std::string> errors;
  ASSERT_TRUE(s.script.loadFile(std::string(ASSETS_DIR) + "/input/story_walk.txt", errors))
      << (errors.empty() ? "" : errors.front());
  s.script.attach();

  // The opening holds the game with its first line, in English, with a portrait.
  s.to(10);
  EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_EQ(s.scene(), "cutsceneIntro");
  EXPECT_TRUE(s.boxShown());
  EXPECT_EQ(s.speaker(), "Tovrek");
  EXPECT_EQ(s.line(), "Wh-what was that?!");
  EXPECT_EQ(s.gc->CurrentAvatar->sprite, "retrato_tovrek/0");
  ASSERT_TRUE(s.find("guarda_portao"));
  EXPECT_FALSE(s.find("guarda_portao")->activeSelf()) << "the guard comes after the opening";
  s.to(100);
  EXPECT_EQ(s.speaker(), "Captain Brann");
  EXPECT_EQ(s.gc->CurrentAvatar->sprite, "retrato_brann/0");

  // Its last page hands the game back and calls the guard and Hobb in.
  s.to(215);
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(s.boxShown());
  EXPECT_TRUE(s.find("guarda_portao")->activeSelf());
  EXPECT_TRUE(s.find("hobb")->activeSelf());
  EXPECT_TRUE(s.find("hobb_gatilho")->activeSelf());

  // Run into the guard: his scene walks the player back to the right while he talks.
  s.to(270);
  EXPECT_EQ(s.scene(), "guarda_portao");
  EXPECT_EQ(s.speaker(), "Guard");
  EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(PlayerController::instance->playeranimation->isCurrentState("Walk 0"));
  EXPECT_FALSE(PlayerController::instance->enabled());
  s.to(320);
  EXPECT_TRUE(PlayerController::instance->enabled()) << "the walk is over";
  EXPECT_NEAR(s.px(), 1.5f, 0.05f);
  eng::Ref<eng::GameObject> guard(s.find("guarda_portao"));
  s.to(380);
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(s.scene(), "none") << "its end call clears the current scene";
  EXPECT_FALSE(guard) << "he goes after his dialogue";

  // Right into Hobb's trigger: his scene opens without a contact with him.
  s.to(460);
  EXPECT_EQ(s.scene(), "hobb");
  EXPECT_EQ(s.speaker(), "Hobb");
  EXPECT_EQ(s.gc->CurrentAvatar->sprite, "retrato_hobb/0");
  EXPECT_EQ(s.gc->persist, (std::vector<std::string>{"cena_hobb_porco_5d8x"})) << "his scene is recorded as played";
  s.to(640);
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(s.scene(), "none");
  EXPECT_FALSE(s.find("hobb"));
  EXPECT_TRUE(PlayerController::instance->enabled());
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

// The play scene as the tests of other parts load it: the developer flag skips the
// opening, and the story's actors never come.
TEST(StoryInPlayScene, TheDeveloperFlagSkipsTheOpening) {
  PlayScene s(false);
  ASSERT_TRUE(s.gc);
  s.to(120);
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(s.gc->cutsceneIntro->activeSelf());
  EXPECT_FALSE(s.boxShown());
  EXPECT_FALSE(s.find("guarda_portao")->activeSelf());
  EXPECT_FALSE(s.find("hobb_gatilho")->activeSelf());
}

}  // namespace
