#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log/log.h"
#include "tests/engine/temp_dir.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests read what they need through captures; keep the console to warnings and errors.
  eng::setStderrLevel(eng::LogLevel::Warning);
  // Scenes with save slots open the store in the data directory: a folder of this
  // process's own (the games it starts inherit it), never the player's.
  testutil::TempDir data;
  setenv("XDG_DATA_HOME", data.path().c_str(), 1);
  return RUN_ALL_TESTS();
}
