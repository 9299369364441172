// `game --headless` walking to the first room's bed and saving there, then the play
// scene continuing from that slot.
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerData.h"
#include "core/_GameController.h"
#include "core/saveLoad.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "tests/app/game_run.h"
#include "tests/core/save_rig.h"

namespace {

using testutil::GameRun;
using testutil::input;
using testutil::runGame;

// The executable writes the slot, then this process continues from it. Both use the folder of
// data, which is declared first and so outlives the runtime below.
TEST(HeadlessBedSave, TheWalkToTheBedSavesTheFirstSlotAndTheGameContinuesFromIt) {
  testutil::TempDataDir data;
  const GameRun run = runGame("--scene game --frames 720" + input("bed_save.txt"), data);
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  EXPECT_NE(out.find(" state=GAMEPLAY "), std::string::npos) << out;
  EXPECT_NE(out.find(" slots=savegame1 "), std::string::npos) << out;
  EXPECT_NE(out.find("input=8/8"), std::string::npos) << out;
  eng::Parsed<PlayerData> saved = PlayerData::read(testutil::store().get("savegame1"));
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->savePosition, (std::vector<float>{3, 0.75f, -1.1f}));
  EXPECT_GT(saved->tempodejogo, 5.0f);

  // The title's slot button asks for a continue of slot 1; the play scene runs it.
  eng::Runtime runtime;
  // The slot and the continue request are static and must be set before the scene loads, so that
  // it starts as a continue and not as a new game.
  saveLoad::slot = "savegame1";
  saveLoad::carregando = true;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  // Stops early on purpose: after 40 frames the state is still MORTO, and after 260 more, 300 in
  // all, the player has control.
  runtime.stepFrames(40);
  _GameController* gc = _GameController::instance.get();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->CurrentState, GameState::MORTO);
  EXPECT_FALSE(gc->cutsceneIntro->activeSelf()) << "no opening scene on a continue";
  EXPECT_GT(gc->tempodejogo, saved->tempodejogo) << "the play time goes on from the slot's";
  runtime.stepFrames(260);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  const PlayerController* player = PlayerController::instance.get();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->gameObject().activeSelf());
  EXPECT_NEAR(player->transform().position().x, 3.0f, 0.05f) << "the player wakes at the bed";
  // Compared with the saved maximum, not the saved HpMin: he wakes with full life.
  EXPECT_EQ(gc->HpMin, saved->HpMax);
}

// On a handheld the confirmation's buttons are tapped.
TEST(HeadlessBedSave, OnAHandheldTheConfirmationIsTapped) {
  testutil::TempDataDir data;
  // The walk still uses the keyboard, right held from frame 40 to 70. Touch then holds up for 10
  // frames, and the tap at 130 answers the confirmation.
  const std::string taps = data.write("tap.txt",
                                      "40 press <Keyboard>/rightArrow\n70 release <Keyboard>/rightArrow\n"
                                      "90 touch 1 down 80 130\n100 touch 1 up 80 130\n"  // up on the pad (640 x 360 screen)
                                      "130 touch 1 down 380 152\n134 touch 1 up 380 152\n")  // "yes"
                               .string();
  // The option is written out because input() only builds paths below the assets folder.
  const GameRun run = runGame("--handheld --scene game --frames 720 --input '" + taps + "'", data);
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  EXPECT_NE(out.find(" state=GAMEPLAY "), std::string::npos) << out;
  // The data folder starts out new, so a listed slot shows that the tap on "yes" led to a save.
  EXPECT_NE(out.find(" slots=savegame1 "), std::string::npos) << out;
}

}  // namespace
