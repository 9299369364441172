#pragma once
#include <string>

#include "app/options.h"

namespace app {

// Runs the game without a window or sound for the given number of frames of
// 1/60 s, prints a one-line summary to stdout and returns the exit code.
int runHeadless(const Options& options);

}  // namespace app
