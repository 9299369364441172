#pragma once
// A placeholder scene built in code: a room with the player, enemies, pickups, a
// door and platforms, a title menu and text in every script the game uses. Shown
// while no scene is named; it goes once scene files are loaded by name.
#include "engine/time/runtime.h"

namespace app {

// With `keys`, the arrow keys move through the menu and Enter presses a button
// (until the input actions drive the interface); returns that SDL event hook's id
// (0 without keys), to be removed before the runtime goes.
int buildShowcase(eng::Runtime& runtime, bool keys);

}  // namespace app
