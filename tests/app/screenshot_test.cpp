/*
 * Runs the game from its command-line flags and judges it by exit status and by the PNG it leaves
 * behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_system.h"
#include "tests/app/game_run.h"

namespace {

TEST(Game, HeadlessScreenshotIsAPictureOfTheScene) {
  testutil::TempDir dir;
  std::string path = (dir / "game_shot.png").string();
  const testutil::GameRun run = testutil::runGame("--frames 5 --screenshot " + path, dir);
  ASSERT_EQ(run.status, 0) << run.out;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(eng::render::readPng(path, px, w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // Not one flat colour: count pixels unlike the first one.
  int differ = 0;
  // Pixels take four bytes and the fourth is not compared; the loop starts at the second pixel.
  // The limit below is 1280 * 720 / 4 = 230400 differing pixels.
  for (size_t i = 4; i + 3 < px.size(); i += 4)
    if (px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2]) ++differ;
  EXPECT_GT(differ, w * h / 4);
}

TEST(Game, AScreenshotThatCannotBeWrittenFails) {
  const testutil::GameRun run = testutil::runGame("--frames 1 --screenshot /nonexistent-dir/shot.png");
  EXPECT_EQ(run.status, 1) << run.out;
}

}  // namespace
