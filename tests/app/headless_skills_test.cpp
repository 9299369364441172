// `game --headless` playing the example skills input through the play scene: the four
// power-ups of the skills room, each skill equipped in the skills tab and cast (the
// boomerang fetching a gem, the pet bringing down the flier for a level, the trampoline,
// the bomb roll), a point spent on the attribute screen and the map by pad and key; and
// the touch panel's skill and map buttons.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/armoured_start.h"

namespace {

std::string run(const char* input, int frames, bool handheld = false) {
  return testutil::armouredOutput(std::string("--seed 29 --scene game") + (handheld ? " --handheld" : "") + " --frames " +
                              std::to_string(frames) + testutil::input(input));
}

bool has(const std::string& out, const char* part) { return out.find(part) != std::string::npos; }

TEST(HeadlessSkills, ThePointIsSpentWhileTheAttributeScreenStopsTime) {
  const std::string out = run("skills_screens.txt", 2326);
  EXPECT_TRUE(has(out, " timescale=0 ")) << out;
  EXPECT_TRUE(has(out, " state=ATRIBUTOS level=2 ")) << out;
  EXPECT_TRUE(has(out, " skills=bumerangue,bat,pig,bomba skillEquipado=bat STR=0 INT=1 DROP=1 points=0")) << out;
  EXPECT_TRUE(has(out, " gold=125 ")) << "the floor gem and the one the boomerang fetched\n" << out;
}

TEST(HeadlessSkills, TheMapStopsTimeAfterTheLastSkill) {
  const std::string out = run("skills_screens.txt", 3150);
  EXPECT_TRUE(has(out, " timescale=0 ")) << out;
  EXPECT_TRUE(has(out, " state=MAP ")) << out;
  EXPECT_TRUE(has(out, " mana=18/20 ")) << "the pig and the bomb after the level's refill\n" << out;
  EXPECT_TRUE(has(out, " skillEquipado=bomba ")) << out;
  EXPECT_TRUE(has(out, " companions=bomba,bomba")) << out;
}

TEST(HeadlessSkills, TheRunEndsInFreePlay) {
  const std::string out = run("skills_screens.txt", 3260);
  EXPECT_TRUE(has(out, "input=105/105")) << out;
  EXPECT_TRUE(has(out, " timescale=1 ")) << out;
  EXPECT_TRUE(has(out, " state=GAMEPLAY level=2 ")) << out;
}

TEST(HeadlessSkills, TheTouchPanelCastsAndOpensAndClosesTheMap) {
  std::string out = run("skills_touch.txt", 720, true);
  EXPECT_TRUE(has(out, " timescale=0 ")) << out;
  EXPECT_TRUE(has(out, " state=MAP ")) << out;
  EXPECT_TRUE(has(out, " mana=19/20 ")) << out;
  EXPECT_TRUE(has(out, " companions=bumerangue")) << out;
  out = run("skills_touch.txt", 780, true);
  EXPECT_TRUE(has(out, " timescale=1 ")) << out;
  EXPECT_TRUE(has(out, " state=GAMEPLAY ")) << out;
}

}  // namespace
