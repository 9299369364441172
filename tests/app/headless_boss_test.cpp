// `game --headless` through the first boss fight: a slot saved by the arena is
// continued, the player walks into the encounter, pages it, the brute loses its shell
// to the swinging stand-in, grabs the player, the grab talk is paged, the hook lift and
// the ride hand the game back, the player steps on the cannon's button and the ball
// finishes the brute; the victory records its ids and empties the retry.
#include <gtest/gtest.h>

#include <vector>
#include <string>

#include "core/PlayerData.h"
#include "tests/app/game_run.h"
#include "tests/core/save_rig.h"

namespace {

using testutil::GameRun;
using testutil::input;
using testutil::runGame;

// A slot saved just right of the first boss's encounter.
void storeArenaSlot() {
  PlayerData saved;
  saved.level = 1;
  saved.HpMin = saved.HpMax = 6;
  saved.Mpmax = saved.Mpmin = 20;
  saved.XpMax = 100;
  saved.capa = saved.botas = saved.luvas = saved.peito = saved.colar = true;
  saved.spriteNamedoPlayer = "char";
  saved.savePosition = {137.5f, -0.5f, -1.1f};
  saved.quests = {false, false};
  saved.orientacao = {true};
  testutil::storeValue("savegame1", saved.toText());
  eng::KeyValueStore::closeShared();
}

GameRun fight(int frames) {
  testutil::TempDataDir data;
  storeArenaSlot();
  return runGame("--seed 4 --frames " + std::to_string(frames) + input("boss1_fight.txt"), data);
}

TEST(HeadlessBoss, TheFirstBossFightFromTheEncounterToTheCannonsWin) {
  struct Case {
    int frames;
    std::vector<const char*> shows;
  };
  const Case cases[] = {
      {1400, {" state=CUTSCENE ", " cutscene=encontro_chefe1 "}},
      {2000, {" boss=chefe1@", " phases=stage3", " funcaoMorte=chefe1 "}},
      {3200, {" bossstate=ATAQUE5 ", " phases=stage3,stage,stage4 "}},
      {4000, {" state=CUTSCENE ", " phases=stage3,stage,stage4,upstage,sobe "}},
      {4200, {" state=GAMEPLAY ", " life=6/6 bossstate=ATAQUE1 "}},
      {5000, {" state=CUTSCENE ", " phases=stage3,stage,stage4,upstage,sobe,slow ",
              "persistids=rt5ert756dsfsdfs487770498887u1r4t "}},
      {5800, {" state=GAMEPLAY ", " timescale=1 ", " phases=stage3,stage,stage4,upstage,sobe,slow ", " funcaoMorte= ",
              "persistids=rt5ert756dsfsdfs487770498887u1r4t,portao_chefe1_sala2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const GameRun run = fight(c.frames);
    ASSERT_EQ(run.status, 0) << run.out;
    const size_t error = run.out.find("error:");
    EXPECT_EQ(error, std::string::npos) << run.out.substr(error == std::string::npos ? 0 : error, 200);
    for (const char* s : c.shows) EXPECT_NE(run.out.find(s), std::string::npos) << s << "\n" << run.out.substr(run.out.rfind("scene="));
  }
}

}  // namespace
