// `game --headless` walking the example input through the attacks room: past the archer,
// the fire-spitter, the bombs, the club and the shield into the freezing grabber.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/engine/temp_dir.h"

namespace {

TEST(HeadlessAttacks, TheWalkThroughTheAttacksRoomEndsCaughtAndHurt) {
  testutil::TempDir data;
  const std::string cmd = std::string(GAME_EXE) + " --headless --scene game --seed 7 --frames 2200 --input '" +
                          ASSETS_DIR + "/input/attacks_walk.txt' --data-dir '" + data.path().string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  // An arrow, a bomb's blast and the grab: three life points.
  EXPECT_NE(out.find("state=GAMEPLAY level=1 life=3/6 "), std::string::npos) << out;
  EXPECT_NE(out.find("colidiu com flecha(Clone)"), std::string::npos) << out;
  EXPECT_NE(out.find(" player=75."), std::string::npos) << "where the grabber put him: " << out;
  EXPECT_NE(out.find("input=42/42"), std::string::npos) << out;
}

}  // namespace
