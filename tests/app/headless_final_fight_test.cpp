// `game --headless` in the final arena: its gate, shut until the ice cave is open; the
// blade and hearts of the antechamber, the fight's start past the gate, a blow that sends
// the sorceress to the far side, the fight won through her three turns up to the ending,
// and a death that brings the player back into the arena against a fresh sorceress.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/app/armoured_start.h"
#include "tests/app/game_run.h"

namespace {

constexpr const char* kArena = "--scene game --player-at 186,18.7 ";
constexpr const char* kIceCaveOpen = "sala_alta_caverna_gelo";

// The first slot as the play scene starts (no armour), with the given persistence marks.
void storeStart(const std::vector<std::string>& persist) {
  PlayerData d = testutil::armouredStart();
  d.capa = d.botas = d.luvas = d.peito = d.colar = d.capacete = false;
  d.persist = persist;
  testutil::storeValue("savegame1", d.toText());
  eng::KeyValueStore::closeShared();
}

// A run in the antechamber from a slot whose ice cave is open: the arena's gate is gone.
testutil::GameRun runOpen(const std::string& args, const testutil::TempDataDir& data) {
  storeStart({kIceCaveOpen});
  return testutil::runGame(std::string("--load-slot ") + kArena + args, data);
}

struct Summary {
  bool found = false;
  int life = 0;  // the sorceress's
  float x = 0, y = 0;
  std::string state, anim;
};

Summary sorceress(const std::string& out) {
  static const std::regex re(R"( mulher=(-?\d+)@(-?[\d.]+),(-?[\d.]+):(\w+)/(\w+))");
  Summary s;
  std::smatch m;
  if (!std::regex_search(out, m, re)) return s;
  s.found = true;
  s.life = std::stoi(m[1]);
  s.x = std::stof(m[2]);
  s.y = std::stof(m[3]);
  s.state = m[4];
  s.anim = m[5];
  return s;
}

float playerX(const std::string& out) {
  static const std::regex re(R"( player=(-?[\d.]+),)");
  std::smatch m;
  return std::regex_search(out, m, re) ? std::stof(m[1]) : -1000.0f;
}

int count(const std::string& out, const std::string& what) {
  int n = 0;
  for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
  return n;
}

std::string field(const std::string& out, const std::string& name) {
  const size_t at = out.find(" " + name + "=");
  if (at == std::string::npos) return {};
  const size_t from = at + name.size() + 2;
  return out.substr(from, out.find(' ', from) - from);
}

// Walking right through the antechamber: without the ice cave's mark the gate stands
// before the fight's trigger and the player stays out; with it the fight begins.
TEST(HeadlessFinalFight, TheGateKeepsTheFightShutUntilTheIceCaveIsOpen) {
  const std::string walk = "--frames 600" + testutil::input("final_death.txt");
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "shut");
    testutil::TempDataDir data;
    storeStart(open ? std::vector<std::string>{kIceCaveOpen} : std::vector<std::string>{"portao_chefe1_sala2"});
    const testutil::GameRun r = testutil::runGame(std::string("--load-slot ") + kArena + walk, data);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(sorceress(r.out).found, open) << r.out;
    if (open) {
      EXPECT_NEAR(playerX(r.out), 194.13f, 0.6f) << "put in the arena: " << r.out;
    } else {
      EXPECT_LT(playerX(r.out), 187.0f) << "held at the gate: " << r.out;
      EXPECT_GT(playerX(r.out), 186.2f) << "walked up to it: " << r.out;
      EXPECT_NE(r.out.find(" state=GAMEPLAY "), std::string::npos) << r.out;
      EXPECT_EQ(field(r.out, "fight"), "") << r.out;
    }
  }
}

TEST(HeadlessFinalFight, TheAntechamberArmsThePlayerAndTheFirstBlowSendsHerAway) {
  const std::string input = testutil::input("final_fight.txt");
  {
    testutil::TempDataDir data;
    // Gabon's blade taken and equipped, two hearts more, past the gate: faded in, put in
    // the arena, the sorceress made; her first turn runs.
    const testutil::GameRun r = runOpen("--seed 1 --frames 1150" + input, data);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" state=GAMEPLAY level=1 life=10/10 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" weapon=12:espada_fogo "), std::string::npos) << r.out;
    EXPECT_NEAR(playerX(r.out), 194.13f, 0.2f) << r.out;
    const Summary s = sorceress(r.out);
    ASSERT_TRUE(s.found) << r.out;
    EXPECT_EQ(s.life, 90);
    EXPECT_EQ(s.state, "SEGUINDO") << "she comes for the player";
    EXPECT_NE(r.out.find(" turns=fighter1 "), std::string::npos) << r.out;
    EXPECT_EQ(field(r.out, "fight"), "mulher:fighter1@90");
    EXPECT_EQ(count(r.out, "boss turno 1"), 1);
  }
  {
    testutil::TempDataDir data;
    // The first blow lands as she comes near; she flinches and shows on the far side.
    const testutil::GameRun r = runOpen("--seed 1 --frames 1262" + input, data);
    ASSERT_EQ(r.status, 0) << r.out;
    const Summary s = sorceress(r.out);
    ASSERT_TRUE(s.found) << r.out;
    EXPECT_LT(s.life, 90) << r.out;
    EXPECT_GT(s.life, 70) << "one blow of the blade: " << r.out;
    EXPECT_TRUE(s.x <= 190.05f || s.x >= 193.97f) << "at an edge of the arena: " << r.out;
    EXPECT_EQ(s.state, "FUGINDO") << r.out;
  }
}

TEST(HeadlessFinalFight, TheFightIsWonTurnByTurnAndTheEndingBegins) {
  const std::string input = testutil::input("final_fight.txt");
  {
    testutil::TempDataDir data;
    // Midway: her second turn, her life at half or below after its first blows.
    const testutil::GameRun r = runOpen("--seed 1 --frames 2300" + input, data);
    ASSERT_EQ(r.status, 0) << r.out;
    const Summary s = sorceress(r.out);
    ASSERT_TRUE(s.found) << r.out;
    EXPECT_LE(s.life, 50) << r.out;
    EXPECT_GT(s.life, 0) << r.out;
    EXPECT_EQ(field(r.out, "fight").substr(0, 24), "mulher:fighter1>fighter2") << r.out;
    EXPECT_EQ(field(r.out, "ending"), "") << r.out;
  }
  testutil::TempDataDir data;
  const testutil::GameRun r = runOpen("--seed 1 --frames 4400" + input, data);
  ASSERT_EQ(r.status, 0) << r.out;
  // Each turn in order, then her fall and the ending; she is gone 3 s after it.
  const std::string fight = field(r.out, "fight");
  EXPECT_EQ(fight.substr(0, fight.find('@')), "mulher:fighter1>fighter2>fighter3>final") << r.out;
  EXPECT_NE(r.out.find(" turns=fighter1,fighter2,fighter3,final "), std::string::npos) << r.out;
  for (const char* turn : {"boss turno 1", "boss turno 2", "boss turno 3"}) EXPECT_GE(count(r.out, turn), 1) << turn;
  EXPECT_EQ(count(r.out, "salvando conquista: maidencheck"), 1) << "her achievement, once: " << r.out;
  EXPECT_FALSE(sorceress(r.out).found) << r.out;
  EXPECT_NE(r.out.find(" state=CUTSCENE "), std::string::npos) << "the ending holds the game: " << r.out;
  EXPECT_EQ(field(r.out, "ending"), "shown") << "its end panel is up: " << r.out;
  EXPECT_EQ(r.out.find(" life=0/"), std::string::npos) << "the player stands: " << r.out;
  EXPECT_NE(r.out.find("input=166/166"), std::string::npos) << r.out;
}

TEST(HeadlessFinalFight, ADeathBringsThePlayerBackIntoTheArenaAgainstAFreshSorceress) {
  testutil::TempDataDir data;
  const testutil::GameRun r =
      runOpen("--frames 2300" + testutil::input("final_death.txt"), data);
  ASSERT_EQ(r.status, 0) << r.out;
  // The player fell at about 26 s and is back at 37 s: full life, in the arena, no bed,
  // and a fresh sorceress coming from the arena's left edge.
  EXPECT_NE(r.out.find(" state=GAMEPLAY level=1 life=6/6 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" timescale=1 "), std::string::npos) << r.out;
  EXPECT_NEAR(playerX(r.out), 194.13f, 0.6f) << r.out;
  const Summary s = sorceress(r.out);
  ASSERT_TRUE(s.found) << r.out;
  EXPECT_EQ(count(r.out, " mulher="), 1) << "the old one is gone: " << r.out;
  EXPECT_EQ(s.life, 90) << "a fresh one: " << r.out;
  EXPECT_LT(s.x, 191.5f) << "on her way from x 189.9: " << r.out;
  EXPECT_EQ(s.state, "SEGUINDO") << r.out;
  EXPECT_EQ(count(r.out, "no arena room"), 0) << "the arena is room 179 of the world: " << r.out;
  EXPECT_EQ(field(r.out, "fight"), "mulher:fighter1>morte>fighter1@90") << "the fall, then her first turn again: " << r.out;
}

}  // namespace

// The end panels hand control back: a confirm once they have been read goes to the title.
TEST(HeadlessFinalFight, AConfirmOnTheEndPanelsGoesBackToTheTitle) {
  testutil::TempDataDir data;
  std::ifstream won(std::string(ASSETS_DIR) + "/input/final_fight.txt");
  std::stringstream text;
  text << won.rdbuf() << "4800 press <Keyboard>/space\n4805 release <Keyboard>/space\n";
  const std::string input = data.write("won_then_confirm.txt", text.str()).string();
  const testutil::GameRun r = runOpen("--seed 1 --frames 5000 --input '" + input + "'", data);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene=Titulo "), std::string::npos) << r.out.substr(r.out.rfind("scene="));
}
