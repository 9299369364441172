// The play scene's scripted scenes under the example input file: the new game's bed
// opening in the wrecked ship's cabin, the guard the player runs into, and Hobb behind
// his trigger.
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

  // The bed opening: asleep in the wrecked ship's cabin, the player hidden, the camera
  // swaying; the guard and Hobb come with it.
  s.to(30);
  EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_EQ(s.scene(), "none");
  EXPECT_FALSE(s.boxShown());
  EXPECT_FALSE(PlayerController::instance->gameObject().activeSelf());
  EXPECT_TRUE(s.find("navio/cama_navio")->getComponent<eng::Animator>()->isCurrentState("cama_sleep"));
  EXPECT_TRUE(s.rt.find("CamController")->getComponent<eng::Animator>()->isCurrentState("camera_boat"));
  ASSERT_TRUE(s.find("costa/guarda_portao"));
  EXPECT_TRUE(s.find("costa/guarda_portao")->activeInHierarchy());
  s.to(330);
  EXPECT_TRUE(s.find("navio/cama_navio")->getComponent<eng::Animator>()->isCurrentState("cama_susto"));
  EXPECT_FALSE(s.find("navio/agua")->activeSelf());
  s.to(380);
  EXPECT_TRUE(s.find("navio/agua")->activeSelf()) << "the water comes in";

  // Awake on the beach: the first line, in English, with a portrait.
  s.to(640);
  EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_EQ(s.scene(), "cutsceneIntro");
  EXPECT_TRUE(s.boxShown());
  EXPECT_EQ(s.speaker(), "Tovrek");
  EXPECT_EQ(s.line(), "Wh-what was that?!");
  EXPECT_EQ(s.gc->CurrentAvatar->sprite, "retrato_tovrek/0");
  EXPECT_TRUE(PlayerController::instance->gameObject().activeSelf());
  EXPECT_NEAR(s.px(), 0.0f, 0.05f);
  EXPECT_FALSE(s.find("navio/lampiao"));
  EXPECT_FALSE(s.find("navio/agua"));
  s.to(700);
  EXPECT_EQ(s.speaker(), "Captain Brann");
  EXPECT_EQ(s.gc->CurrentAvatar->sprite, "retrato_brann/0");

  // Its last page hands the game back.
  s.to(815);
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FALSE(s.boxShown());
  EXPECT_EQ(s.scene(), "none");

  // Run into the guard: his scene walks the player back to the right while he talks.
  s.to(870);
  EXPECT_EQ(s.scene(), "guarda_portao");
  EXPECT_EQ(s.speaker(), "Guard");
  EXPECT_EQ(s.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(PlayerController::instance->playeranimation->isCurrentState("Walk 0"));
  EXPECT_FALSE(PlayerController::instance->enabled());
  s.to(920);
  EXPECT_TRUE(PlayerController::instance->enabled()) << "the walk is over";
  EXPECT_NEAR(s.px(), 1.5f, 0.05f);
  eng::Ref<eng::GameObject> guard(s.find("costa/guarda_portao"));
  s.to(980);
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(s.scene(), "none") << "its end call clears the current scene";
  EXPECT_FALSE(guard) << "he goes after his dialogue";

  // Right into Hobb's trigger: his scene opens without a contact with him.
  s.to(1060);
  EXPECT_EQ(s.scene(), "hobb");
  EXPECT_EQ(s.speaker(), "Hobb");
  EXPECT_EQ(s.gc->CurrentAvatar->sprite, "retrato_hobb/0");
  EXPECT_EQ(s.gc->persist, (std::vector<std::string>{"cena_naufragio_abertura_3k9w", "cena_hobb_porco_5d8x"})) << "his scene is recorded as played";
  s.to(1240);
  EXPECT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(s.scene(), "none");
  EXPECT_FALSE(s.find("costa/hobb"));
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
  EXPECT_FALSE(s.find("costa")->activeSelf());
  EXPECT_FALSE(s.find("costa/hobb_gatilho")->activeInHierarchy());
  EXPECT_TRUE(PlayerController::instance->gameObject().activeSelf());
  EXPECT_NEAR(s.px(), 0.0f, 0.05f) << "the player starts where the opening wakes him";
}

}  // namespace
