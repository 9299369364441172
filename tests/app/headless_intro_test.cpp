// `game --headless` through the intro slideshows of a new game, skipped by confirm or
// played to their ends, and the developer scene's tools under scripted input.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"
#include "tests/core/save_rig.h"

namespace {

using testutil::GameRun;
using testutil::input;
using testutil::runGame;

TEST(HeadlessIntro, ConfirmSkipsBothSlideshows) {
  struct Stop {
    int frames;
    const char* expected;
  };
  // The first is reached about frame 260 and skipped at 330; the second loads 3 s later
  // and is skipped at 600; then the prologue opens.
  const Stop stops[] = {{300, "scene=abertura1 "},
                        {300, " slideshow=abertura1 skipped=0"},
                        {500, " slideshow=abertura1 skipped=1"},
                        {560, "scene=abertura2 "},
                        {700, " slideshow=abertura2 skipped=1"},
                        {900, "scene=prologo "}};
  for (const Stop& s : stops) {
    testutil::TempDataDir data;
    GameRun run = runGame("--frames " + std::to_string(s.frames) + input("title_skip_intro.txt"), data);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(s.expected), std::string::npos) << s.frames << ": " << run.out;
    EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
  }
}

// Without a skip, each slideshow's last panel hands on: the first after about 170 s, the
// second 31.5 s later, to the prologue.
TEST(HeadlessIntro, PlayedToTheirEndsTheSlideshowsGoOn) {
  testutil::TempDataDir data;
  GameRun first = runGame("--frames 10000" + input("title_new_game.txt"), data);
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_NE(first.out.find("scene=abertura1 "), std::string::npos) << first.out;
  GameRun second = runGame("--frames 11000" + input("title_new_game.txt"), data);
  EXPECT_NE(second.out.find("scene=abertura2 "), std::string::npos) << second.out;
  GameRun game = runGame("--frames 13200" + input("title_new_game.txt"), data);
  EXPECT_NE(game.out.find("scene=prologo "), std::string::npos) << game.out;
  EXPECT_EQ(game.out.find("error:"), std::string::npos) << game.out;
}

TEST(HeadlessIntro, TheDeveloperSceneShowsItsTools) {
  testutil::TempDataDir data;
  GameRun run = runGame("--scene devtools --frames 200" + input("devtools_panel.txt"), data);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("scene=devtools "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" statistic='rollcheck'"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" setstats='ratcheck':1,'pigcheck':1,'rollcheck':1,'rollcheck':1 "), std::string::npos)
      << "a button capped at 1 pushes 1 again: " << run.out;
  EXPECT_NE(run.out.find(" fps='60.0'"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" fpswindow=310,210"), std::string::npos) << "dragged by the mouse: " << run.out;
  EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
}

}  // namespace
