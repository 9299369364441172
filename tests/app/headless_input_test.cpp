// `game --headless --input FILE` replays the file's input lines.
#include <gtest/gtest.h>

#include "tests/engine/temp_dir.h"
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct GameRun {
  int status = -1;
  std::string out;
};

GameRun runGame(const std::string& args) {
  GameRun r;
  std::string cmd = std::string(GAME_EXE) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// This test process's own folder, so that parallel runs never share files.
const testutil::TempDir& scratch() {
  static testutil::TempDir dir;
  return dir;
}

std::string writeFile(const std::string& name, const std::string& text) {
  return scratch().write(name, text).string();
}

}  // namespace

TEST(HeadlessInput, ReplaysAnInputFile) {
  std::string path = writeFile("replay_input.txt",
                               "# jump, then a pad\n10 connect XInputController\n30 press <Keyboard>/space\n"
                               "45 release <Keyboard>/space\n60 axis <Gamepad>/leftStick 0.5 0\n"
                               "500 press <Keyboard>/a\n");
  GameRun r = runGame("--headless --frames 100 --input " + path);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("frames=100"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("input=4/5"), std::string::npos) << r.out;
}

TEST(HeadlessInput, ABadInputFileStopsTheRunWithItsLine) {
  std::string path = writeFile("bad_input.txt", "10 press <Keyboard>/space\n20 prss <Keyboard>/space\n");
  GameRun r = runGame("--headless --frames 10 --input " + path);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("line 2: unknown event 'prss'"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("frames="), std::string::npos) << r.out;
  GameRun missing = runGame("--headless --frames 10 --input " + (scratch() / "no_such_input.txt").string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("cannot open"), std::string::npos) << missing.out;
  GameRun folder = runGame("--headless --frames 10 --input " + scratch().path().string());
  EXPECT_EQ(folder.status, 2) << folder.out;
  EXPECT_NE(folder.out.find("is a folder, not a file"), std::string::npos) << folder.out;
  EXPECT_EQ(folder.out.find("frames="), std::string::npos) << folder.out;
}

// The play scene's summary says where the player ended and how it stands, so a file of
// moves can be checked from the command line.
TEST(HeadlessInput, ThePlaySceneSummaryTellsWhereThePlayerIs) {
  std::string path = writeFile("run_right.txt", "30 press <Keyboard>/rightArrow\n70 release <Keyboard>/rightArrow\n");
  GameRun r = runGame("--headless --scene game --frames 100 --input " + path + " --data-dir " + (scratch() / "summary_data").string());
  ASSERT_EQ(r.status, 0) << r.out;
  const size_t at = r.out.find("player=");
  ASSERT_NE(at, std::string::npos) << r.out;
  float x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at, "player=%f,%f,%f", &x, &y, &z), 3) << r.out;
  EXPECT_GT(x, 2.0f);  // 40 frames at the run speed
  EXPECT_FLOAT_EQ(z, -1.1f);
  EXPECT_NE(r.out.find("facing=right ground=1 anim=idle"), std::string::npos) << r.out;
}

// Touches in a file are screen pixels with y up from the bottom: a finger held on the
// touch panel's right button runs the player right on a handheld. The handheld draws
// at half of 1280 x 720, so the button (canvas -380, -200) is at 130, 80.
TEST(HeadlessInput, ATouchInAFileHoldsTheHandheldPanelsButton) {
  std::string path = writeFile("touch_right.txt", "30 touch 1 down 130 80\n70 touch 1 up 130 80\n");
  GameRun r = runGame("--headless --handheld --scene game --frames 100 --input " + path + " --data-dir " +
                      (scratch() / "touch_data").string());
  ASSERT_EQ(r.status, 0) << r.out;
  const size_t at = r.out.find("player=");
  ASSERT_NE(at, std::string::npos) << r.out;
  float x = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at, "player=%f", &x), 1) << r.out;
  EXPECT_GT(x, 2.0f);
  EXPECT_EQ(r.out.find("no touch mode"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("touch mode"), std::string::npos) << r.out;
}
