// `game --headless` playing the worm arena from its input file: the ice crystal, the walk
// into the trigger, the intro, the fight through its three phases with the caterpillars,
// and the victory that hands the game back with quest flag 0 set and the worm's id listed.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

constexpr const char* kArena = " --scene game --player-at 321,0.75 --seed 3 --frames 7100";

bool placesThePlayer(const testutil::TempDataDir& data) {
  return testutil::runGame("--help", data).out.find("--player-at") != std::string::npos;
}

TEST(HeadlessWormFight, TheFightRunsThroughItsPhasesAndTheVictoryHandsTheGameBack) {
  testutil::TempDataDir data;
  if (!placesThePlayer(data)) GTEST_SKIP() << "the game cannot place the player in the arena (--player-at) yet";
  const testutil::GameRun r = testutil::runGame(std::string(kArena) + testutil::input("worm_fight.txt"), data);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" state=GAMEPLAY "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" fight=combat1,combat2,combat3,desaparece1 quests=1,0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" persist=1 "), std::string::npos) << "the worm's id, once: " << r.out;
  EXPECT_EQ(r.out.find(" worm="), std::string::npos) << "the worm is gone: " << r.out;
  EXPECT_EQ(r.out.find("lagarta(Clone)@"), std::string::npos) << "its caterpillars went with it: " << r.out;
  EXPECT_EQ(r.out.find(" life=0/"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("input=596/596"), std::string::npos) << r.out;
}

}  // namespace
