// `game --headless` from the title: "Play", a slot, the fade and the loading screen,
// then a new game in the prologue or a continue in the play scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/PlayerData.h"
#include "tests/app/game_run.h"
#include "tests/core/save_rig.h"

namespace {

using testutil::GameRun;
using testutil::input;
using testutil::runGame;

TEST(HeadlessTitle, AnEmptySlotStartsANewGame) {
  testutil::TempDataDir data;
  GameRun title = runGame("--frames 100" + input("title_new_game.txt"), data);
  ASSERT_EQ(title.status, 0) << title.out;
  EXPECT_NE(title.out.find("scene=Titulo "), std::string::npos) << title.out;
  EXPECT_NE(title.out.find(" slot=savegame3 "), std::string::npos) << "chosen, still fading: " << title.out;

  // Both slideshows skipped, the prologue opens its dialogue at once.
  GameRun game = runGame("--frames 1000" + input("title_skip_intro.txt"), data);
  ASSERT_EQ(game.status, 0) << game.out;
  EXPECT_NE(game.out.find("scene=prologo "), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" slot=savegame3 "), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" state=CUTSCENE "), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" cutscene=cena_porto line=9 box=shown "), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" slots=none "), std::string::npos) << game.out;
  EXPECT_EQ(game.out.find("error:"), std::string::npos) << game.out;
}

// A handheld has no menu focus: a finger taps "Play" (the middle of the screen), then the
// third slot, 130 canvas units lower; then the skip button of each intro slideshow (top
// right).
TEST(HeadlessTitle, OnAHandheldTapsChooseTheSlot) {
  testutil::TempDataDir data;
  const std::string taps = data.write("taps.txt", "20 touch 1 down 640 360\n24 touch 1 up 640 360\n"
                                                  "40 touch 1 down 640 230\n44 touch 1 up 640 230\n"
                                                  "330 touch 1 down 1200 660\n334 touch 1 up 1200 660\n"
                                                  "600 touch 1 down 1200 660\n604 touch 1 up 1200 660\n").string();
  GameRun game = runGame("--handheld --frames 1000 --input '" + taps + "'", data);
  ASSERT_EQ(game.status, 0) << game.out;
  EXPECT_NE(game.out.find("scene=prologo "), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" slot=savegame3 "), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" cutscene=cena_porto line=9 box=shown "), std::string::npos) << game.out;
}

TEST(HeadlessTitle, ASavedSlotContinuesAtItsBed) {
  testutil::TempDataDir data;
  PlayerData saved;
  saved.level = 4;
  saved.HpMin = saved.HpMax = 8;
  saved.Mpmax = saved.Mpmin = 20;
  saved.XpMax = 800;
  saved.tempodejogo = 3600;
  saved.timeText = "01:00:00";
  saved.savePosition = {3, 0.75f, -1.1f};
  saved.quests = {false, false};
  saved.orientacao = {false};
  testutil::storeValue("savegame1", saved.toText());
  eng::KeyValueStore::closeShared();

  GameRun game = runGame("--frames 640" + input("title_continue.txt"), data);
  ASSERT_EQ(game.status, 0) << game.out;
  EXPECT_NE(game.out.find("scene=game "), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" slot=savegame1 "), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" state=GAMEPLAY level=4 life=8/8 "), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" playtime=01:00:0"), std::string::npos) << game.out;
  EXPECT_NE(game.out.find(" player=3.00,"), std::string::npos) << "at the bed: " << game.out;
  // Loading switches every room off; the bed's room comes back on under the player.
  EXPECT_NE(game.out.find(" ground=1 "), std::string::npos) << "standing in the bed's room: " << game.out;
  EXPECT_EQ(game.out.find("error:"), std::string::npos) << game.out;
}

}  // namespace
