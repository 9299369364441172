// `game --headless` walking the example pickup input through the play scene's first room.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

TEST(HeadlessPickups, TheWalkThroughThePickupsEndsWithTheirGains) {
  const testutil::GameRun run = testutil::runGame("--scene game --frames 1100" + testutil::input("pickups_walk.txt"));
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  EXPECT_NE(out.find("state=GAMEPLAY level=1 life=8/8 mana=20/20 gold=25 "), std::string::npos) << out;
  EXPECT_NE(out.find(" inventory=1 "), std::string::npos) << out;
  EXPECT_NE(out.find("input=4/4"), std::string::npos) << out;
}

}  // namespace
