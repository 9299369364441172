#include <gtest/gtest.h>

#include "engine/log/log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests read what they need through captures; keep the console to warnings and errors.
  eng::setStderrLevel(eng::LogLevel::Warning);
  return RUN_ALL_TESTS();
}
