// `game --headless` playing the two boss arenas: the marionette's first cycle gives way
// to its second, the fire boss's first routine to its second.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

TEST(HeadlessBossFights, TheMarionettesFirstCycleGivesWayToItsSecond) {
  testutil::TempDataDir data;
  const testutil::GameRun r = testutil::runGame(
      "--scene game --seed 7 --frames 2700 --player-at 219,19.2" + testutil::input("marionette_fight.txt"), data);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" fight=marionete:combat1>combat2@1000"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("state=GAMEPLAY"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("input=10/10"), std::string::npos) << r.out;
}

TEST(HeadlessBossFights, TheFireBossesFirstRoutineGivesWayToItsSecond) {
  testutil::TempDataDir data;
  const testutil::GameRun r = testutil::runGame(
      "--scene game --seed 7 --frames 1500 --player-at 258,-19.5" + testutil::input("fire_boss_fight.txt"), data);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" fight=fogo:combat1>combat2@"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(",id=0"), std::string::npos) << "not beaten: " << r.out;
}

}  // namespace
