// `game --headless --intro` from the title through a new game's story to free play: the
// slot chosen, both intro slideshows skipped, the prologue on the quay paged to its end, the fade and the loading
// screen into the play scene, the bed opening in the wrecked ship's cabin paged to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/game_run.h"
#include "tests/core/save_rig.h"

namespace {

using testutil::GameRun;
using testutil::input;
using testutil::runGame;

TEST(HeadlessNewGameStory, FromTheTitleThroughThePrologueAndTheBedOpeningIntoFreePlay) {
  struct Case {
    int frames;
    std::vector<const char*> summary;
  };
  const Case cases[] = {
      {826, {"scene=prologo ", " state=CUTSCENE ", " cutscene=cena_porto line=9 box=shown ", " slot=savegame3 "}},
      {986, {"scene=prologo ", " cutscene=cena_porto line=13 box=shown "}},
      {1226, {"scene=prologo ", " cutscene=cena_porto line=14 box=hidden "}},  // fading out
      {1426, {"scene=game ", " state=CUTSCENE ", " cutscene=none ", " track=2 ", " player=-6.90,-3.8"}},  // asleep
      {2026, {"scene=game ", " state=CUTSCENE ", " cutscene=cutsceneIntro line=14 box=shown ", " persist=1 "}},
      {2246, {"scene=game ", " state=GAMEPLAY ", " cutscene=none ", " persist=1 ", " player=0.00,0.7", " slot=savegame3 ",
              "input=32/32"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    testutil::TempDataDir data;
    GameRun run = runGame("--intro --frames " + std::to_string(c.frames) + input("new_game_story.txt"), data);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* s : c.summary) EXPECT_NE(run.out.find(s), std::string::npos) << s << "\n" << run.out;
    EXPECT_EQ(run.out.find("error:"), std::string::npos) << run.out;
  }
}

}  // namespace
