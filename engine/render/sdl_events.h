#pragma once
// Every SDL event the window loop receives is handed to the hooks registered here
// (input sources, the user interface's pointer), in registration order.
#include <functional>

union SDL_Event;

namespace eng {

using SdlEventHook = std::function<void(const SDL_Event&)>;

// Returns an id for removeSdlEventHook.
int addSdlEventHook(SdlEventHook hook);
void removeSdlEventHook(int id);
void dispatchSdlEvent(const SDL_Event& e);

}  // namespace eng
