// Runs the `game` executable headless with a data folder of its own and gathers what it
// prints, for the tests that play an input file through the title and the play scene.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/core/save_rig.h"

namespace testutil {

struct GameRun {
  int status = -1;
  std::string out;
};

inline GameRun runGame(const std::string& args, const TempDataDir& data) {
  GameRun r;
  const std::string cmd = std::string(GAME_EXE) + " --headless --data-dir '" + data.path().string() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// " --input '<assets>/input/NAME'", to append to the arguments.
inline std::string input(const char* name) { return std::string(" --input '") + ASSETS_DIR + "/input/" + name + "'"; }

}  // namespace testutil
