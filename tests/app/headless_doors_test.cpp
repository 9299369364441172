// `game --headless` through the doors, the lift and the pig teleports: from the
// demonstration start past Hobb by the first station, through the passage door, the crank behind the automatic door,
// the box on the pressure button, the panel repaired, the ride up, the second pig's
// station and the ride back down to the first.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/app/game_run.h"

namespace {

std::string field(const std::string& out, const std::string& name) {
  std::smatch m;
  return std::regex_search(out, m, std::regex(" " + name + "=([^ \\n]*)")) ? m[1].str() : "";
}

TEST(HeadlessDoors, ThroughTheDoorUpTheLiftAndBackByPig) {
  testutil::TempDataDir data;
  const testutil::GameRun run =
      testutil::runGame("--scene game --player-at 349,0.75 --frames 3600" + testutil::input("doors_walk.txt"), data);
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  EXPECT_NE(out.find("finalizou texto hobb"), std::string::npos) << "Hobb's lines by the first station";
  EXPECT_NE(out.find("ativou text_map3"), std::string::npos);
  EXPECT_NE(out.find("teleport ok"), std::string::npos) << "through the passage door";
  EXPECT_NE(out.find("porta colidiu com player"), std::string::npos) << "the automatic door opened";
  EXPECT_NE(out.find("unlock elevador"), std::string::npos) << "the panel repaired";
  EXPECT_NE(out.find("elevador up"), std::string::npos);
  EXPECT_EQ(out.find("handed back"), std::string::npos) << "nothing was cut short";
  EXPECT_EQ(field(out, "state"), "GAMEPLAY");
  EXPECT_EQ(field(out, "plane"), "back");
  EXPECT_EQ(field(out, "portal"), "text_map3,text_map4") << "both stations unlocked, once each";
  EXPECT_EQ(field(out, "persist"), "3") << "Hobb's scene, the crank and the lift's panel";
  EXPECT_EQ(field(out, "rooms"), "3");
  const std::string at = field(out, "player");
  ASSERT_FALSE(at.empty()) << out;
  const float x = std::stof(at);
  const float y = std::stof(at.substr(at.find(',') + 1));
  EXPECT_NEAR(x, 341, 1.5f) << "out of the pig by the first station";
  EXPECT_LT(y, 2) << "back down in the hall of doors, not up where the ride started";
}

}  // namespace
