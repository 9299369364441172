// `game --headless` with the enemies' room left alone and with the player standing in
// front of its first enemy: where the walkers end up, and the attacks.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

struct Walker {
  float x = 0, y = 0;
  std::string state;
};

std::string run(const std::string& args) { return testutil::gameOutput("--scene game --seed 7 " + args); }

// The summary's " walkers=orc@22.00,1.11:SUAVE,..."
std::map<std::string, Walker> walkers(const std::string& out) {
  std::map<std::string, Walker> found;
  const std::string list = testutil::summaryField(out, "walkers");
  static const std::regex entry(R"((\w+)@(-?[0-9.]+),(-?[0-9.]+):(\w+))");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
    found[(*it)[1]] = {std::stof((*it)[2]), std::stof((*it)[3]), (*it)[4]};
  return found;
}

// Thirty seconds with the player in the first room, whose entry switched the enemies'
// room off: every walker is still on its platform (x within its ends, standing on its
// top at 0.5), none attacked, the flier waits where it was placed. (Their pacing with
// the room on is the walkers' scene test.)
TEST(HeadlessEnemyWalk, AfterThirtySecondsTheWalkersAreOnTheirPlatforms) {
  const std::string out = run("--frames 1800");
  const auto w = walkers(out);
  struct Platform {
    const char* name;
    float left, right;
  };
  for (const Platform& p : {Platform{"arqueiro", 13.25f, 16.25f}, Platform{"orc", 17, 24},
                            Platform{"orc_escudo", 28, 34.5f}}) {
    SCOPED_TRACE(p.name);
    ASSERT_EQ(w.count(p.name), 1u) << out;
    const Walker& e = w.at(p.name);
    EXPECT_GT(e.x, p.left + 0.35f);
    EXPECT_LT(e.x, p.right - 0.35f);
    EXPECT_NEAR(e.y, 1.1f, 0.05f);
    EXPECT_EQ(e.state, "SUAVE");
  }
  EXPECT_NEAR(w.at("orc").x, 22, 0.01f) << "it walks only while it sees the player";
  EXPECT_EQ(testutil::occurrences(out, "o mob atacou"), 0) << out;
  // The flier first; the west room's snail, still on its ceiling, after it.
  EXPECT_NE(out.find(" patrols=morcego@30.00,2.40,caramujo_oeste@-53.00,15.40 "), std::string::npos) << out;
}

// The player stands in front of the first enemy for about 13 s: it strikes about every
// 1.9 s (the 1.7 s pause and its clip's wind-up), each time once, and stays on its
// platform; nothing hurts the player yet.
TEST(HeadlessEnemyWalk, TheFirstEnemyAttacksThePlayerStandingInFrontOfIt) {
  const std::string out = run("--frames 1200" + testutil::input("enemy_attack.txt"));
  const auto w = walkers(out);
  ASSERT_EQ(w.count("orc"), 1u) << out;
  const int blows = testutil::occurrences(out, "o mob atacou na classe 0");
  EXPECT_GE(blows, 5) << out;
  EXPECT_LE(blows, 8) << out;
  EXPECT_GE(testutil::occurrences(out, "o mob atacou na classe 1"), 2) << "the archer shoots at the player's back";
  EXPECT_GT(w.at("orc").x, 17.4f);
  EXPECT_LT(w.at("orc").x, 23.6f);
  EXPECT_NE(out.find(" life=6/6 "), std::string::npos) << out;
  EXPECT_NE(out.find("input=8/8"), std::string::npos) << out;
  const std::vector<float> player = testutil::playerPosition(out);
  ASSERT_EQ(player.size(), 3u) << out;
  EXPECT_LT(player[0], w.at("orc").x) << "in front of it";
  EXPECT_GT(player[0], w.at("orc").x - 1.6f);
}

}  // namespace
