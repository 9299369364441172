#pragma once
// What the command line changes in a scene just loaded, before its first frame.
#include "app/options.h"

namespace app {

// --intro: the play scene's game controller takes a new game with its opening scene
// (its developer flag debugCutscene cleared). Nothing without a game controller.
void applySceneOptions(const Options& options);

}  // namespace app
