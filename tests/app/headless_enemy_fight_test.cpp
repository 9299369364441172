// `game --headless` playing the example fight: over the wall into the enemies' room,
// the first enemy beaten and its loot collected.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/game_run.h"

namespace {

// Whether the play scene's player carries a hit collider (physics layer 9) of its own.
bool playerHasHitColliders() {
  std::ifstream in(std::string(ASSETS_DIR) + "/scenes/game.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (!scene.is_object()) return false;
  for (const auto& o : scene.value("objects", nlohmann::json::array())) {
    if (o.value("name", "") != "player") continue;
    std::vector<const nlohmann::json*> open{&o};
    while (!open.empty()) {
      const nlohmann::json* n = open.back();
      open.pop_back();
      if (n->value("layer", 0) == 9 && n->contains("components")) return true;
      if (n->contains("children"))
        for (const auto& c : (*n)["children"]) open.push_back(&c);
    }
  }
  return false;
}

TEST(HeadlessEnemyFight, TheFightEndsWithTheEnemysExperienceAndGold) {
  if (!playerHasHitColliders()) GTEST_SKIP() << "the player's attack clips bring up no hit collider yet";
  const testutil::GameRun run =
      testutil::runGame("--scene game --seed 7 --frames 820" + testutil::input("enemy_fight.txt"));
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string& out = run.out;
  EXPECT_NE(out.find("state=GAMEPLAY level=2 life=6/6 mana=20/20 gold="), std::string::npos) << out;
  EXPECT_NE(out.find(" xp=0/200 "), std::string::npos) << out;
  EXPECT_EQ(out.find(" gold=0 "), std::string::npos) << "its coins were picked up: " << out;
  EXPECT_NE(out.find("input=26/26"), std::string::npos) << out;
}

}  // namespace
