#pragma once
// The game in a window: 1280 x 720 (resizable, or --fullscreen), sound, and the
// frame loop at the target frame rate (eng::Time::targetFrameRate; -1 waits for
// the display). Every SDL event goes to the hooks of engine/render/sdl_events.h;
// the mouse also drives the user interface's pointer. Closing the window quits.
#include "app/options.h"

namespace app {

int runWindow(const Options& options);

}  // namespace app
