#pragma once
// What the command line changes in a scene just loaded, before its first frame.
#include "app/options.h"

namespace app {

// --intro: a play scene's game controller that has not started yet takes a new game
// with its opening scene (its developer flag debugCutscene cleared); --load-slot: it
// takes the first save slot's stored values (saveLoad::Load) once, before it starts.
// Either way, however the play scene was reached (named on the command line, or loaded from the title). Called after
// the first load and between frames; nothing without such a controller.
void applySceneOptions(const Options& options);

}  // namespace app
