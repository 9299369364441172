// `game --headless` in the title's options and controls screens, and in the merchant's
// shop and the shield repair of the play scene.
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

// Two runs share one data folder: the first changes the settings through scripted input, the
// second gets no input at all, so whatever it reports beyond the defaults must have come from what
// the first run stored.
TEST(HeadlessOptions, TheLanguageAndARebindingOutliveTheRunTheVolumesDoNot) {
  testutil::TempDataDir data;
  GameRun title = runGame("--frames 240" + input("title_options.txt"), data);
  ASSERT_EQ(title.status, 0) << title.out;
  // The match ends after the second binding, so the keys listed behind it may change without
  // breaking this test.
  EXPECT_NE(title.out.find(" lang=ES music=0.9 fx=1 keys=pular:<Keyboard>/k,atacar:<Keyboard>/h,"), std::string::npos)
      << title.out;
  EXPECT_EQ(title.out.find("error:"), std::string::npos) << title.out;

  GameRun again = runGame("--frames 60", data);
  ASSERT_EQ(again.status, 0) << again.out;
  // Music is back at 1 after the 0.9 of the first run, while the language and the jump key have
  // stayed. The effects volume reads 1 in both runs, so only the music shows that volumes are not
  // kept.
  EXPECT_NE(again.out.find(" lang=ES music=1 fx=1 keys=pular:<Keyboard>/k,"), std::string::npos) << again.out;
}

// A handheld steps the language with its plus button (the options at canvas y -80, the
// language's plus at 260, 40); the choice is there at the next start.
TEST(HeadlessOptions, OnAHandheldTheLanguageButtonsAreStoredToo) {
  testutil::TempDataDir data;
  // Touches are screen pixels from the bottom left and the canvas origin lies at 640, 360. The
  // options button at canvas y -80 is therefore at 640, 280, and the plus at 260, 40 is at 900,
  // 400.
  const std::string taps = data.write("taps.txt", "20 touch 1 down 640 280\n24 touch 1 up 640 280\n"
                                                  "40 touch 1 down 900 400\n44 touch 1 up 900 400\n").string();
  GameRun title = runGame("--handheld --frames 60 --input '" + taps + "'", data);
  ASSERT_EQ(title.status, 0) << title.out;
  EXPECT_NE(title.out.find(" lang=ES "), std::string::npos) << title.out;
  GameRun again = runGame("--handheld --frames 30", data);
  EXPECT_NE(again.out.find(" lang=ES "), std::string::npos) << again.out;
}

// In the slot list: down to the second slot, r asks, up to "OK" and confirm deletes it.
TEST(HeadlessOptions, TheRemoveKeyDeletesTheSelectedSlotAfterItsQuestion) {
  testutil::TempDataDir data;
  PlayerData saved;
  saved.level = 2;
  testutil::storeValue("savegame1", saved.toText());
  testutil::storeValue("savegame2", saved.toText());
  // The shared store is closed before the game starts, because the run has to find both slots in
  // the same data folder.
  eng::KeyValueStore::closeShared();
  const std::string keys = data.write("keys.txt",
                                      "20 press <Keyboard>/space\n25 release <Keyboard>/space\n"
                                      "30 press <Keyboard>/downArrow\n33 release <Keyboard>/downArrow\n"
                                      "40 press <Keyboard>/r\n44 release <Keyboard>/r\n"
                                      "60 press <Keyboard>/upArrow\n64 release <Keyboard>/upArrow\n"
                                      "70 press <Keyboard>/space\n74 release <Keyboard>/space\n").string();
  // Frame 58 falls after r is released at 44 and before the up key at 60, so the question is open
  // but unanswered. The next run replays the same keys from the start on the same data, which
  // works only while this one deletes nothing.
  GameRun asked = runGame("--frames 58 --input '" + keys + "'", data);
  EXPECT_NE(asked.out.find(" slots=savegame1,savegame2 "), std::string::npos) << "only asked: " << asked.out;
  GameRun run = runGame("--frames 90 --input '" + keys + "'", data);
  ASSERT_EQ(run.status, 0) << run.out;
  // The space after savegame1 matters: a list that still held savegame2 would have a comma there.
  EXPECT_NE(run.out.find(" slots=savegame1 "), std::string::npos) << run.out;
}

// The data folder is new, so no stored binding competes with the pad's layout, and connecting the
// pad at frame 1 is the only input.
TEST(HeadlessOptions, APadAtTheFirstStartGetsItsLayout) {
  testutil::TempDataDir data;
  const std::string pad = data.write("pad.txt", "1 connect XInputController\n").string();
  GameRun title = runGame("--frames 30 --input '" + pad + "'", data);
  ASSERT_EQ(title.status, 0) << title.out;
  EXPECT_NE(title.out.find("keys=pular:<XInputController>/buttonSouth,"), std::string::npos) << title.out;
}

// A slot with gold and a wooden shield at 3 of its 10 points, saved at the bed left of
// the merchant.
void storeShopSlot() {
  // Takes no folder, so both callers create their TempDataDir first. The 200 gold covers the sword
  // at 30 and the repair at 70 and leaves 100.
  PlayerData saved;
  saved.level = 1;
  saved.HpMin = saved.HpMax = 6;
  saved.Mpmax = saved.Mpmin = 20;
  saved.XpMax = 100;
  saved.gold = 200;
  saved.EscudoId = 6;
  saved.escudoequipadoname = "escudo_madeira";
  saved.itensInventario = {"escudo_madeira"};
  // Seven points short of full; at 70 gold for the repair, each point costs 10.
  saved.shieldPontoMin = 3;
  saved.capa = saved.botas = saved.luvas = saved.peito = saved.colar = true;
  saved.spriteNamedoPlayer = "char";
  saved.savePosition = {3, 0.75f, -1.1f};
  saved.quests = {false, false};
  saved.orientacao = {true};
  testutil::storeValue("savegame1", saved.toText());
  eng::KeyValueStore::closeShared();
}

TEST(HeadlessShop, OneMenuReleaseLeavesTheShopWithoutThePause) {
  testutil::TempDataDir data;
  storeShopSlot();
  // The same input as the full shopping test, stopped at frame 745, when the sword is paid for
  // (200 - 30 = 170) but the repair is not.
  GameRun run = runGame("--frames 745" + input("shop_repair.txt"), data);
  ASSERT_EQ(run.status, 0) << run.out;
  // Normal time and the GAMEPLAY state together show that the release which closed the shop did
  // not also open the pause menu.
  EXPECT_NE(run.out.find(" timescale=1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" state=GAMEPLAY "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" gold=170 "), std::string::npos) << "the sword bought: " << run.out;
  EXPECT_NE(run.out.find(" items=escudo_madeira:1,espada:1 "), std::string::npos) << run.out;
}

TEST(HeadlessShop, BuysTheSwordAndRepairsTheShield) {
  testutil::TempDataDir data;
  storeShopSlot();
  GameRun run = runGame("--frames 900" + input("shop_repair.txt"), data);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(" timescale=1 "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" state=GAMEPLAY "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" gold=100 "), std::string::npos) << "30 for the sword, 70 for 7 points: " << run.out;
  EXPECT_NE(run.out.find(" shieldpoints=10/10 "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
}

}  // namespace
