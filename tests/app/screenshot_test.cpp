#include <gtest/gtest.h>

#include "tests/engine/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/render_system.h"

namespace {

int run(const std::string& args) {
  std::string cmd = std::string(GAME_EXE) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Game, HeadlessScreenshotIsAPictureOfTheScene) {
  testutil::TempDir dir;
  std::string path = (dir / "game_shot.png").string();
  ASSERT_EQ(run("--headless --frames 5 --screenshot " + path), 0);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(eng::render::readPng(path, px, w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // Not one flat colour: count pixels unlike the first one.
  int differ = 0;
  for (size_t i = 4; i + 3 < px.size(); i += 4)
    if (px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2]) ++differ;
  EXPECT_GT(differ, w * h / 4);
}

TEST(Game, AScreenshotThatCannotBeWrittenFails) {
  EXPECT_EQ(run("--headless --frames 1 --screenshot /nonexistent-dir/shot.png"), 1);
}

}  // namespace
