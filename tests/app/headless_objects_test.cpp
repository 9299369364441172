// `game --headless` playing the objects room: the shield against the archer, the lamps,
// the grab, a box thrown into the crates, the chest, the cage, the helmet stone and a
// box carried at the end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/engine/temp_dir.h"

namespace {

std::string run(const std::string& args, int* status) {
  testutil::TempDir data;
  const std::string cmd = std::string(GAME_EXE) + " --headless --scene game " + args + " --data-dir '" +
                          data.path().string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  *status = pclose(p);
  return out;
}

TEST(HeadlessObjects, TheRoomsWalkBlocksBreaksFreesOpensAndCarries) {
  int status = -1;
  const std::string out = run(std::string("--seed 7 --frames 1680 --player-at 87,1 --input '") + ASSETS_DIR +
                                  "/input/objects_walk.txt'",
                              &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find(" life=6/6 "), std::string::npos) << "blocked arrows cost no life: " << out;
  EXPECT_NE(out.find(" shieldpoints=1/"), std::string::npos) << "two arrows blocked: " << out;
  EXPECT_NE(out.find(" velhos=1 "), std::string::npos) << "the cage: " << out;
  EXPECT_NE(out.find(" persist=2 "), std::string::npos) << "the cage and the helmet stone: " << out;
  EXPECT_NE(out.find(" carrying=caixa_2 "), std::string::npos) << out;
  EXPECT_NE(out.find("estou interagindo com o objeto bau"), std::string::npos) << "the chest opened: " << out;
  EXPECT_NE(out.find("input=60/60"), std::string::npos) << out;
  int lamps = 0;
  for (size_t at = out.find("colidiu com luminaria"); at != std::string::npos; at = out.find("colidiu com luminaria", at + 1))
    ++lamps;
  EXPECT_EQ(lamps, 3) << "each lamp breaks once: " << out;
}

TEST(HeadlessObjects, WithoutThePlayerAtOptionThePlayerStartsAtTheStart) {
  int status = -1;
  const std::string out = run("--frames 2", &status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find(" shieldpoints=3/"), std::string::npos) << "the play scene grants a shield of 3 points: " << out;
  EXPECT_NE(out.find(" velhos=0 "), std::string::npos) << out;
  EXPECT_NE(out.find(" persist=0 "), std::string::npos) << out;
  EXPECT_NE(out.find(" carrying=- "), std::string::npos) << out;
  EXPECT_EQ(out.find(" player=87.00,"), std::string::npos) << out;
}

}  // namespace
