#pragma once
// The game in a window: 1280 x 720 (resizable, or --fullscreen), sound, and the
// frame loop at the target frame rate (eng::Time::targetFrameRate; -1 waits for
// the display). Every SDL event goes to the hooks of engine/render/sdl_events.h;
// the mouse also drives the user interface's pointer. Closing the window quits.
#include "app/options.h"

struct SDL_Window;
namespace eng::render {
class SdlBackend;
}

namespace app {

int runWindow(const Options& options);

// Before each frame: applies the resolution the game asked for, if it did (full
// screen: the window fills the display and each frame is drawn at the asked size and
// scaled up to fill it; windowed: the window takes that size), then tells the
// platform the size the game is drawn at.
void syncResolution(SDL_Window* window, eng::render::SdlBackend& backend);

}  // namespace app
