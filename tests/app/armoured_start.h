// A play scene started directly (--scene game) that begins with every armour piece: the
// first save slot holds the scene's own starting values with the armour taken, and the
// run loads it before its first frame (--load-slot), so the player stands where the
// scene puts it, with the moves the armour scenes grant.
#pragma once

#include <string>

#include "core/PlayerData.h"
#include "tests/app/game_run.h"

namespace testutil {

// The play scene's start, armour on.
inline PlayerData armouredStart() {
  PlayerData d;
  d.level = 1;
  d.HpMin = d.HpMax = 6;
  d.Mpmax = d.Mpmin = 20;
  d.XpMax = 100;
  d.EscudoId = 6;
  d.escudoequipadoname = "escudo_madeira";
  d.DROP = 1;
  d.shieldPontoMin = 3;
  d.capa = d.botas = d.luvas = d.peito = d.colar = d.capacete = true;
  d.spriteNamedoPlayer = "char";
  d.savePosition = {3.0f, 0.75f, -1.1f};
  d.quests = {false, false};
  d.orientacao = {false};
  return d;
}

inline void storeArmouredStart() {
  storeValue("savegame1", armouredStart().toText());
  eng::KeyValueStore::closeShared();
}

// `game --headless --load-slot ARGS` over a data folder whose first slot is the armoured
// start (or the given folder, which keeps what the run saved).
inline GameRun runArmoured(const std::string& args, const TempDataDir& data) {
  storeArmouredStart();
  return runGame("--load-slot " + args, data);
}

inline GameRun runArmoured(const std::string& args) {
  const TempDataDir data;
  return runArmoured(args, data);
}

inline std::string armouredOutput(const std::string& args, const TempDataDir& data) {
  storeArmouredStart();
  return gameOutput("--load-slot " + args, data);
}

inline std::string armouredOutput(const std::string& args) {
  const TempDataDir data;
  return armouredOutput(args, data);
}

}  // namespace testutil
