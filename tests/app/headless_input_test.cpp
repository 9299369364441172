// `game --headless --input FILE` replays the file's input lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/game_run.h"

using testutil::GameRun;
using testutil::runGame;

TEST(HeadlessInput, ReplaysAnInputFile) {
  testutil::TempDir dir;
  std::string path = dir.write("replay_input.txt",
                               "# jump, then a pad\n10 connect XInputController\n30 press <Keyboard>/space\n"
                               "45 release <Keyboard>/space\n60 axis <Gamepad>/leftStick 0.5 0\n"
                               "500 press <Keyboard>/a\n")
                         .string();
  GameRun r = runGame("--frames 100 --input " + path, dir);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("frames=100"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("input=4/5"), std::string::npos) << r.out;
}

TEST(HeadlessInput, ABadInputFileStopsTheRunWithItsLine) {
  testutil::TempDir dir;
  std::string path = dir.write("bad_input.txt", "10 press <Keyboard>/space\n20 prss <Keyboard>/space\n").string();
  GameRun r = runGame("--frames 10 --input " + path, dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("line 2: unknown event 'prss'"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("frames="), std::string::npos) << r.out;
  GameRun missing = runGame("--frames 10 --input " + (dir / "no_such_input.txt").string(), dir);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("cannot open"), std::string::npos) << missing.out;
  GameRun folder = runGame("--frames 10 --input " + dir.path().string(), dir);
  EXPECT_EQ(folder.status, 2) << folder.out;
  EXPECT_NE(folder.out.find("is a folder, not a file"), std::string::npos) << folder.out;
  EXPECT_EQ(folder.out.find("frames="), std::string::npos) << folder.out;
}

// The play scene's summary says where the player ended and how it stands, so a file of
// moves can be checked from the command line.
TEST(HeadlessInput, ThePlaySceneSummaryTellsWhereThePlayerIs) {
  testutil::TempDir dir;
  std::string path = dir.write("run_right.txt", "30 press <Keyboard>/rightArrow\n70 release <Keyboard>/rightArrow\n").string();
  GameRun r = runGame("--scene game --frames 100 --input " + path, dir);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<float> at = testutil::playerPosition(r.out);
  ASSERT_EQ(at.size(), 3u) << r.out;
  EXPECT_GT(at[0], 2.0f);  // 40 frames at the run speed
  EXPECT_FLOAT_EQ(at[2], -1.1f);
  EXPECT_NE(r.out.find("facing=right ground=1 anim=idle"), std::string::npos) << r.out;
}

// Touches in a file are screen pixels with y up from the bottom: a finger held on the
// touch panel's right button runs the player right on a handheld. The handheld draws
// at half of 1280 x 720, so the button (canvas -380, -200) is at 130, 80.
TEST(HeadlessInput, ATouchInAFileHoldsTheHandheldPanelsButton) {
  testutil::TempDir dir;
  std::string path = dir.write("touch_right.txt", "30 touch 1 down 130 80\n70 touch 1 up 130 80\n").string();
  GameRun r = runGame("--handheld --scene game --frames 100 --input " + path, dir);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<float> at = testutil::playerPosition(r.out);
  ASSERT_EQ(at.size(), 3u) << r.out;
  EXPECT_GT(at[0], 2.0f);
  EXPECT_EQ(r.out.find("no touch mode"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("touch mode"), std::string::npos) << r.out;
}
