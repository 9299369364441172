// `game --headless` walking the example input through the attacks room: past the archer,
// the fire-spitter, the bombs, the club and the shield into the freezing grabber.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/armoured_start.h"

namespace {

TEST(HeadlessAttacks, TheWalkThroughTheAttacksRoomEndsCaughtAndHurt) {
  const testutil::GameRun run =
      testutil::runArmoured("--scene game --seed 7 --frames 2200" + testutil::input("attacks_walk.txt"));
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  // An arrow, a bomb's blast and the grab: three life points.
  EXPECT_NE(out.find("state=GAMEPLAY level=1 life=3/6 "), std::string::npos) << out;
  EXPECT_NE(out.find("colidiu com flecha(Clone)"), std::string::npos) << out;
  EXPECT_NE(out.find(" player=75."), std::string::npos) << "where the grabber put him: " << out;
  EXPECT_NE(out.find("input=42/42"), std::string::npos) << out;
}

}  // namespace
