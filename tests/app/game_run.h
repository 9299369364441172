// Runs the `game` executable headless with a data folder of its own and gathers what it
// prints, for the tests that play an input file through the title and the play scene;
// and reads the fields of the summary line it ends with.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/core/save_rig.h"
#include "tests/engine/temp_dir.h"

namespace testutil {

struct GameRun {
  int status = -1;  // the exit status; -1 where the game could not start or did not exit by itself
  std::string out;  // what it printed, on both streams, in order
};

// `game --headless --data-dir DATA ARGS`. The folder may be a TempDataDir, whose store
// the test then reads in this process.
inline GameRun runGame(const std::string& args, const TempDir& data) {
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

// The same in a data folder made for the run and removed after it.
inline GameRun runGame(const std::string& args) {
  const TempDir data;
  return runGame(args, data);
}

// What a run that has to succeed printed; any other end fails the calling test, with the
// output to see why.
inline std::string gameOutput(const std::string& args, const TempDir& data) {
  GameRun r = runGame(args, data);
  if (r.status != 0) ADD_FAILURE() << "the game " << args << " ended with status " << r.status << ":\n" << r.out;
  return std::move(r.out);
}

inline std::string gameOutput(const std::string& args) {
  const TempDir data;
  return gameOutput(args, data);
}

// " --input '<assets>/input/NAME'", to append to the arguments.
inline std::string input(const char* name) { return std::string(" --input '") + ASSETS_DIR + "/input/" + name + "'"; }

// The value of the summary's field NAME (" NAME=value", up to the next space or the line's
// end); empty where there is none. The first such field in the output counts.
inline std::string summaryField(const std::string& out, const std::string& name) {
  const std::string key = name + "=";
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
    if (at > 0 && out[at - 1] != ' ' && out[at - 1] != '\n') continue;
    const size_t from = at + key.size();
    return out.substr(from, out.find_first_of(" \n", from) - from);
  }
  return "";
}

// The player's position from the summary's " player=X,Y,Z"; empty where it has none.
inline std::vector<float> playerPosition(const std::string& out) {
  float x = 0, y = 0, z = 0;
  if (std::sscanf(summaryField(out, "player").c_str(), "%f,%f,%f", &x, &y, &z) != 3) return {};
  return {x, y, z};
}

// How often WHAT stands in the output (overlapping ones each count).
inline int occurrences(const std::string& out, const std::string& what) {
  int n = 0;
  for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
  return n;
}

}  // namespace testutil
