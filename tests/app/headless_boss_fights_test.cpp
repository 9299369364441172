// `game --headless` through the two boss arenas, each from a slot saved at its door by
// a stronger player (the new game's single point of damage a blow would need a
// thousand blows): the marionette's encounter, its three cycles, its death, the orc's
// landing and the last scene hand control back; the fire boss's intro, its four
// routines and its defeat scene end with the door open and its id kept once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "tests/app/game_run.h"
#include "tests/core/save_rig.h"

namespace {

using testutil::GameRun;
using testutil::input;
using testutil::runGame;

// The slots and the runs the two input files are timed for.
constexpr float kMarionetteDoor = 217.5f;
constexpr int kMarionetteStrength = 70;
constexpr int kMarionetteFrames = 10200;
constexpr float kFireDoor = 257;
constexpr int kFireStrength = 8;
constexpr int kFireFrames = 6000;

// A slot saved at an arena's door, by a player with STR `strength` and 20 life points,
// with these used-up ids.
void storeArenaSlot(float x, float y, int strength, std::vector<std::string> persist = {}) {
  PlayerData saved;
  saved.persist = std::move(persist);
  saved.level = 1;
  saved.HpMin = saved.HpMax = 20;
  saved.Mpmax = saved.Mpmin = 20;
  saved.XpMax = 100;
  saved.STR = strength;
  saved.capa = saved.botas = saved.luvas = saved.peito = saved.colar = true;
  saved.spriteNamedoPlayer = "char";
  saved.savePosition = {x, y, -1.1f};
  saved.quests = {false, false};
  saved.orientacao = {true};
  testutil::storeValue("savegame1", saved.toText());
  eng::KeyValueStore::closeShared();
}

std::string tail(const std::string& out) {
  const size_t at = out.rfind("scene=");
  return at == std::string::npos ? out : out.substr(at);
}

// No error line: the music table covers every track the fights switch to.
void expectClean(const GameRun& r) {
  ASSERT_EQ(r.status, 0) << r.out;
  for (size_t at = r.out.find("error:"); at != std::string::npos; at = r.out.find("error:", at + 1))
    ADD_FAILURE() << r.out.substr(at, r.out.find('\n', at) - at);
}

TEST(HeadlessBossFights, TheMarionetteFromItsEncounterThroughItsCyclesToTheOrcsLanding) {
  testutil::TempDataDir data;
  storeArenaSlot(kMarionetteDoor, 19.2f, kMarionetteStrength);
  const GameRun r = runGame("--seed 7 --frames " + std::to_string(kMarionetteFrames) + input("marionette_fight.txt"), data);
  expectClean(r);
  EXPECT_NE(r.out.find(" fight=marionete:combat1>combat2>combat3>death>end1@"), std::string::npos) << tail(r.out);
  EXPECT_NE(r.out.find(" state=GAMEPLAY "), std::string::npos) << tail(r.out);
}

TEST(HeadlessBossFights, TheFireBossFromItsIntroThroughItsRoutinesToItsDefeat) {
  testutil::TempDataDir data;
  storeArenaSlot(kFireDoor, -19.5f, kFireStrength);
  const GameRun r = runGame("--seed 7 --frames " + std::to_string(kFireFrames) + input("fire_boss_fight.txt"), data);
  expectClean(r);
  EXPECT_NE(r.out.find(" fight=fogo:combat1>combat2>combat3>combat4>derrota@"), std::string::npos) << tail(r.out);
  EXPECT_NE(r.out.find(",id=1"), std::string::npos) << tail(r.out);
  EXPECT_NE(r.out.find(" state=GAMEPLAY "), std::string::npos) << tail(r.out);
}

// A won marionette fight saved at a bed: after the continue the player walks through the
// arena from its door to its far wall, and nothing shuts, talks or fights.
TEST(HeadlessBossFights, AWonMarionetteFightStaysWonAfterAReload) {
  testutil::TempDataDir data;
  storeArenaSlot(kMarionetteDoor, 19.2f, 1, {"marionete_chefao"});
  const std::string walk = (data.path() / "walk.txt").string();
  std::ofstream(walk) << "20 press <Keyboard>/space\n25 release <Keyboard>/space\n"
                         "45 press <Keyboard>/space\n50 release <Keyboard>/space\n"
                         "620 press <Keyboard>/rightArrow\n1400 release <Keyboard>/rightArrow\n";
  const GameRun r = runGame("--seed 7 --frames 1500 --input '" + walk + "'", data);
  expectClean(r);
  EXPECT_EQ(r.out.find("fight=marionete"), std::string::npos) << tail(r.out);
  EXPECT_NE(r.out.find(" state=GAMEPLAY "), std::string::npos) << tail(r.out);
  EXPECT_NE(r.out.find(" beaten=marionette"), std::string::npos) << tail(r.out);
  const std::vector<float> at = testutil::playerPosition(r.out);
  ASSERT_EQ(at.size(), 3u) << tail(r.out);
  EXPECT_GT(at[0], 245) << "the player crossed the arena; " << tail(r.out);
}

}  // namespace
