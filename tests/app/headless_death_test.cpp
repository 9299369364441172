// `game --headless` walking the example death input into the spike room's spike strip.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

TEST(HeadlessDeath, TheSpikesKillThePlayerWhoWakesAtTheBedWithLessGoldFreeToMove) {
  const std::string input = testutil::input("death_walk.txt");
  // Held in the spikes: the life runs out, one heart per blink.
  testutil::GameRun run = testutil::runGame("--scene game --frames 900" + input);
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  EXPECT_NE(out.find("state=GAMEPLAY level=1 life=1/6 "), std::string::npos) << out;
  EXPECT_NE(out.find("colidiu com espinhos"), std::string::npos) << out;

  run = testutil::runGame("--scene game --frames 1720" + input);
  ASSERT_EQ(run.status, 0) << run.out;
  // Three coins (25 gold) taken, two lost to the death; full life and mana at the bed.
  EXPECT_NE(out.find("state=GAMEPLAY level=1 life=6/6 mana=20/20 gold=23 "), std::string::npos) << out;
  EXPECT_NE(out.find(" timescale=1 "), std::string::npos) << out;
  // Woken at the bed (x 3), then walked two units right: free to move.
  EXPECT_NE(out.find(" player=5.00,"), std::string::npos) << "beside the bed, walked on: " << out;
  EXPECT_NE(out.find("input=4/4"), std::string::npos) << out;
}

}  // namespace
