// `game --headless` walking the example death input into the spike room's spike strip.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/engine/temp_dir.h"

namespace {

std::string run(const std::string& args, int& status) {
  testutil::TempDir data;
  const std::string cmd = std::string(GAME_EXE) + " --headless --scene game " + args + " --data-dir '" +
                          data.path().string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  status = pclose(p);
  return out;
}

TEST(HeadlessDeath, TheSpikesKillThePlayerWhoWakesAtTheBedWithLessGoldFreeToMove) {
  const std::string input = std::string(" --input '") + ASSETS_DIR + "/input/death_walk.txt'";
  int status = 0;
  // Held in the spikes: the life runs out, one heart per blink.
  std::string out = run("--frames 900" + input, status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("state=GAMEPLAY level=1 life=1/6 "), std::string::npos) << out;
  EXPECT_NE(out.find("colidiu com espinhos"), std::string::npos) << out;

  out = run("--frames 1720" + input, status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  // Three coins (25 gold) taken, two lost to the death; full life and mana at the bed.
  EXPECT_NE(out.find("state=GAMEPLAY level=1 life=6/6 mana=20/20 gold=23 "), std::string::npos) << out;
  EXPECT_NE(out.find(" timescale=1 "), std::string::npos) << out;
  // Woken at the bed (x 3), then walked two units right: free to move.
  EXPECT_NE(out.find(" player=5.00,"), std::string::npos) << "beside the bed, walked on: " << out;
  EXPECT_NE(out.find("input=4/4"), std::string::npos) << out;
}

}  // namespace
