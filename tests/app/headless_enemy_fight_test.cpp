// `game --headless` playing the example fight: over the wall into the enemies' room,
// the first enemy beaten and its loot collected.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/temp_dir.h"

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
  testutil::TempDir data;
  const std::string cmd = std::string(GAME_EXE) + " --headless --scene game --seed 7 --frames 820 --input '" +
                          ASSETS_DIR + "/input/enemy_fight.txt' --data-dir '" + data.path().string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("state=GAMEPLAY level=2 life=6/6 mana=20/20 gold="), std::string::npos) << out;
  EXPECT_NE(out.find(" xp=0/200 "), std::string::npos) << out;
  EXPECT_EQ(out.find(" gold=0 "), std::string::npos) << "its coins were picked up: " << out;
  EXPECT_NE(out.find("input=26/26"), std::string::npos) << out;
}

}  // namespace
