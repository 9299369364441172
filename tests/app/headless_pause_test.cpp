// `game --headless` playing the example pause-menu input through the play scene: up
// onto the ledge for a sword, a shield and three short swords, then the menu: equip
// the sword and the shield, destroy two short swords, return to the title.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

std::string runPauseInput(int frames) {
  return testutil::gameOutput("--scene game --frames " + std::to_string(frames) + testutil::input("pause_menu.txt"));
}

TEST(HeadlessPause, TheMenuEquipsAndDestroysWhileTimeStandsStill) {
  const std::string out = runPauseInput(320);
  EXPECT_NE(out.find(" timescale=0 "), std::string::npos) << out;
  EXPECT_NE(out.find(" state=INVENTORY "), std::string::npos) << out;
  EXPECT_NE(out.find(" weapon=1:espada shield=6:escudo_madeira inventory=3 "
                     "items=espada:1,escudo_madeira:1,espada_curta:1 "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("player=-2.24,2.66,"), std::string::npos) << "on the ledge, where the menu stopped time\n" << out;
}

// Where the build lists the title, the run ends there with time running; until then the
// title's load fails with the host's message and the menu stays on the options tab.
TEST(HeadlessPause, TheOptionsReturnToTheTitle) {
  const bool titleListed = testutil::readAll(std::string(ASSETS_DIR) + "/build.json").find("\"Titulo\"") !=
                           std::string::npos;
  const std::string out = runPauseInput(450);
  EXPECT_NE(out.find("input=46/46"), std::string::npos) << out;
  if (titleListed) {
    EXPECT_NE(out.find("scene=Titulo "), std::string::npos) << out;
    EXPECT_NE(out.find(" timescale=1 "), std::string::npos) << out;
  } else {
    EXPECT_NE(out.find("cannot load scene 'Titulo': it is not in the build list"), std::string::npos) << out;
    EXPECT_NE(out.find(" timescale=0 "), std::string::npos) << out;
    EXPECT_NE(out.find(" state=CONFIG "), std::string::npos) << out;
    EXPECT_NE(out.find(" items=espada:1,escudo_madeira:1,espada_curta:1 "), std::string::npos) << out;
  }
}

}  // namespace
