// `game --headless` playing the objects room: the shield against the archer, the lamps,
// the grab, a box thrown into the crates, the chest, the cage, the helmet stone and a
// box carried at the end.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/armoured_start.h"

namespace {

TEST(HeadlessObjects, TheRoomsWalkBlocksBreaksFreesOpensAndCarries) {
  const testutil::GameRun run =
      testutil::runArmoured("--scene game --seed 7 --frames 1680 --player-at 87,1" + testutil::input("objects_walk.txt"));
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  EXPECT_NE(out.find(" life=6/6 "), std::string::npos) << "blocked arrows cost no life: " << out;
  EXPECT_NE(out.find(" shieldpoints=1/"), std::string::npos) << "two arrows blocked: " << out;
  EXPECT_NE(out.find(" velhos=1 "), std::string::npos) << "the cage: " << out;
  EXPECT_NE(out.find(" persist=2 "), std::string::npos) << "the cage and the helmet stone: " << out;
  EXPECT_NE(out.find(" carrying=caixa_2 "), std::string::npos) << out;
  EXPECT_NE(out.find("estou interagindo com o objeto bau"), std::string::npos) << "the chest opened: " << out;
  EXPECT_NE(out.find("input=60/60"), std::string::npos) << out;
  EXPECT_EQ(testutil::occurrences(out, "colidiu com luminaria"), 3) << "each lamp breaks once: " << out;
}

TEST(HeadlessObjects, WithoutThePlayerAtOptionThePlayerStartsAtTheStart) {
  const testutil::GameRun run = testutil::runGame("--scene game --frames 2");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  EXPECT_NE(out.find(" shieldpoints=3/"), std::string::npos) << "the play scene grants a shield of 3 points: " << out;
  EXPECT_NE(out.find(" velhos=0 "), std::string::npos) << out;
  EXPECT_NE(out.find(" persist=0 "), std::string::npos) << out;
  EXPECT_NE(out.find(" carrying=- "), std::string::npos) << out;
  EXPECT_EQ(out.find(" player=87.00,"), std::string::npos) << out;
}

}  // namespace
