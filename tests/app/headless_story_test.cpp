// `game --headless --intro` playing a new game's first scenes: the bed opening in the
// wrecked ship's cabin paged to its end, the guard's scene that walks the player back,
// Hobb's scene from its trigger.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/app/game_run.h"

namespace {

testutil::GameRun runStoryWalk(int frames, bool intro) {
  return testutil::runGame(std::string("--scene game") + (intro ? " --intro" : "") + " --frames " +
                           std::to_string(frames) + testutil::input("story_walk.txt"));
}

TEST(HeadlessStory, ANewGamesScenesPageToTheirEndsAndHandTheGameBack) {
  struct Case {
    int frames;
    const char* summary;
    const char* player;  // start of the player's position, or ""
  };
  const Case cases[] = {
      {60, " state=CUTSCENE ", "player=-6.90,-3.8"},  // asleep in the cabin, hidden
      {60, " cutscene=none ", ""},
      {60, " track=2 ", ""},
      {660, " cutscene=cutsceneIntro line=14 box=shown ", "player=0.00,0.7"},  // awake on the beach
      {660, " persist=1 ", ""},
      {940, " state=CUTSCENE ", "player=1.5"},
      {940, " cutscene=guarda_portao line=21 box=shown ", ""},
      {1060, " cutscene=hobb line=64 box=shown ", ""},
      {1240, " state=GAMEPLAY ", ""},
      {1240, " cutscene=none ", ""},
  };
  std::map<int, testutil::GameRun> runs;  // one run per frame count
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    auto run = runs.find(c.frames);
    if (run == runs.end()) run = runs.emplace(c.frames, runStoryWalk(c.frames, true)).first;
    const std::string& out = run->second.out;
    EXPECT_NE(out.find(c.summary), std::string::npos) << out;
    if (*c.player) {
      EXPECT_NE(out.find(c.player), std::string::npos) << out;
    }
    EXPECT_EQ(run->second.status, 0) << out;
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
  }
  const std::string& end = runs.at(1240).out;
  EXPECT_NE(end.find("input=28/28"), std::string::npos) << end;
}

// Without --intro the play scene skips its opening, and the story's actors stay away.
TEST(HeadlessStory, WithoutTheIntroTheGameStartsInFreePlay) {
  const testutil::GameRun run = runStoryWalk(60, false);
  EXPECT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  EXPECT_NE(out.find(" state=GAMEPLAY "), std::string::npos) << out;
  EXPECT_NE(out.find(" cutscene=none "), std::string::npos) << out;
}

}  // namespace
