#pragma once
// Drawing in headless runs: the null renderer, or the software one when a
// screenshot is asked for.
#include "app/options.h"
#include "engine/time/runtime.h"

namespace app {

// With --screenshot: draws with the software renderer (no display needed). Without:
// draws nothing.
void setupHeadlessView(eng::Runtime& runtime, const Options& options);
// After each frame: a resolution the game asked for (a handheld's halved one) is
// drawn at and scaled up to the picture's size, as the window shows it; without a
// picture the frames are laid out at that size. Touches in an input file are then
// pixels of that size.
void syncHeadlessResolution(eng::Runtime& runtime);
// Writes the last frame to --screenshot when it was given; false on failure.
bool writeScreenshot(eng::Runtime& runtime, const Options& options);
// Once the scene is loaded: the object "player" stands where --player-at says (its
// plane kept). A scene without one says so on stderr. Nothing without the option.
void placePlayer(const Options& options);

}  // namespace app
