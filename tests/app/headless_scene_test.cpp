// The game's headless mode runs a named scene from the build list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/engine/temp_dir.h"

namespace {

struct GameRun {
  int code;
  std::string output;
};

GameRun runGame(const std::string& args) {
  testutil::TempDir data;
  std::string cmd = std::string(GAME_EXE) + " --headless --data-dir '" + data.path().string() + "' " + args + " 2>&1";
  GameRun r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Headless, RunsTheNamedSceneOrSaysWhyNot) {
  GameRun ok = runGame("--scene sandbox --frames 30 --seed 1");
  EXPECT_EQ(ok.code, 0) << ok.output;
  EXPECT_NE(ok.output.find("scene=sandbox frames=30"), std::string::npos) << ok.output;

  GameRun unknown = runGame("--scene nowhere --frames 5");
  EXPECT_EQ(unknown.code, 1) << unknown.output;
  EXPECT_NE(unknown.output.find("'nowhere': it is not in the build list"), std::string::npos) << unknown.output;
}

}  // namespace
