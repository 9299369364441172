// `game --headless --intro` playing a new game's first scenes: the opening paged to its
// end, the guard's scene that walks the player back, Hobb's scene from its trigger.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/engine/temp_dir.h"

namespace {

std::string runStoryWalk(int frames, bool intro) {
  testutil::TempDir data;
  const std::string cmd = std::string(GAME_EXE) + " --headless --scene game" + (intro ? " --intro" : "") +
                          " --frames " + std::to_string(frames) + " --input '" + ASSETS_DIR +
                          "/input/story_walk.txt' --data-dir '" + data.path().string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "popen failed";
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\n(exit status " + std::to_string(status) + ")";
  return out;
}

TEST(HeadlessStory, ANewGamesScenesPageToTheirEndsAndHandTheGameBack) {
  struct Case {
    int frames;
    const char* summary;
    const char* player;  // start of the player's position, or ""
  };
  const Case cases[] = {
      {60, " state=CUTSCENE ", ""},
      {60, " cutscene=cutsceneIntro line=14 box=shown ", ""},
      {340, " state=CUTSCENE ", "player=1.5"},
      {340, " cutscene=guarda_portao line=21 box=shown ", ""},
      {460, " cutscene=hobb line=64 box=shown ", ""},
      {640, " state=GAMEPLAY ", ""},
      {640, " cutscene=none ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const std::string out = runStoryWalk(c.frames, true);
    EXPECT_NE(out.find(c.summary), std::string::npos) << out;
    if (*c.player) {
      EXPECT_NE(out.find(c.player), std::string::npos) << out;
    }
    EXPECT_EQ(out.find("exit status"), std::string::npos) << out;
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
  }
  const std::string end = runStoryWalk(640, true);
  EXPECT_NE(end.find("input=28/28"), std::string::npos) << end;
}

// Without --intro the play scene skips its opening, and the story's actors stay away.
TEST(HeadlessStory, WithoutTheIntroTheGameStartsInFreePlay) {
  const std::string out = runStoryWalk(60, false);
  EXPECT_NE(out.find(" state=GAMEPLAY "), std::string::npos) << out;
  EXPECT_NE(out.find(" cutscene=none "), std::string::npos) << out;
}

}  // namespace
