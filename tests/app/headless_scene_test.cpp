// The game's headless mode runs a named scene from the build list.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

using testutil::GameRun;
using testutil::runGame;

TEST(Headless, RunsTheNamedSceneOrSaysWhyNot) {
  GameRun ok = runGame("--scene sandbox --frames 30 --seed 1");
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_NE(ok.out.find("scene=sandbox frames=30"), std::string::npos) << ok.out;

  GameRun unknown = runGame("--scene nowhere --frames 5");
  EXPECT_EQ(unknown.status, 1) << unknown.out;
  EXPECT_NE(unknown.out.find("'nowhere': it is not in the build list"), std::string::npos) << unknown.out;
}

}  // namespace
