// `game --headless` walking the example death input into the play scene's spike pit.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/engine/temp_dir.h"

namespace {

TEST(HeadlessDeath, TheSpikesKillThePlayerWhoWakesAtTheBedWithLessGold) {
  testutil::TempDir data;
  const std::string cmd = std::string(GAME_EXE) + " --headless --scene game --frames 2100 --input '" +
                          ASSETS_DIR + "/input/death_walk.txt' --data-dir '" + data.path().string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  // Three coins (25 gold) taken, two lost to the death; the heart on the way made 8 points.
  EXPECT_NE(out.find("state=GAMEPLAY level=1 life=8/8 mana=20/20 gold=23 "), std::string::npos) << out;
  EXPECT_NE(out.find(" player=16.40,"), std::string::npos) << "beside the bed: " << out;
  EXPECT_NE(out.find("input=4/4"), std::string::npos) << out;
}

}  // namespace
