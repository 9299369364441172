// `game --headless` in the title's options and controls screens, and in the merchant's
// shop and the shield repair of the play scene.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "core/PlayerData.h"
#include "tests/core/save_rig.h"

namespace {

struct GameRun {
  int status = -1;
  std::string out;
};

GameRun runGame(const std::string& args, const testutil::TempDataDir& data) {
  GameRun r;
  const std::string cmd = std::string(GAME_EXE) + " --headless --data-dir '" + data.path().string() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string input(const char* name) { return std::string(" --input '") + ASSETS_DIR + "/input/" + name + "'"; }

TEST(HeadlessOptions, TheLanguageAndARebindingOutliveTheRunTheVolumesDoNot) {
  testutil::TempDataDir data;
  GameRun title = runGame("--frames 240" + input("title_options.txt"), data);
  ASSERT_EQ(title.status, 0) << title.out;
  EXPECT_NE(title.out.find(" lang=ES music=0.9 fx=1 keys=pular:<Keyboard>/k,atacar:<Keyboard>/h,"), std::string::npos)
      << title.out;
  EXPECT_EQ(title.out.find("error:"), std::string::npos) << title.out;

  GameRun again = runGame("--frames 60", data);
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_NE(again.out.find(" lang=ES music=1 fx=1 keys=pular:<Keyboard>/k,"), std::string::npos) << again.out;
}

TEST(HeadlessOptions, APadAtTheFirstStartGetsItsLayout) {
  testutil::TempDataDir data;
  const std::string pad = data.write("pad.txt", "1 connect XInputController\n").string();
  GameRun title = runGame("--frames 30 --input '" + pad + "'", data);
  ASSERT_EQ(title.status, 0) << title.out;
  EXPECT_NE(title.out.find("keys=pular:<XInputController>/buttonSouth,"), std::string::npos) << title.out;
}

}  // namespace
