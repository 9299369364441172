#include "engine/render/sdl_events.h"

#include <SDL.h>

#include <utility>
#include <vector>

namespace eng {
namespace {
std::vector<std::pair<int, SdlEventHook>>& hooks() {
  static std::vector<std::pair<int, SdlEventHook>> h;
  return h;
}
int g_nextId = 1;
}  // namespace

int addSdlEventHook(SdlEventHook hook) {
  int id = g_nextId++;
  hooks().emplace_back(id, std::move(hook));
  return id;
}

void removeSdlEventHook(int id) {
  std::erase_if(hooks(), [id](const auto& h) { return h.first == id; });
}

void dispatchSdlEvent(const SDL_Event& e) {
  // A hook may add or remove hooks; work on a copy.
  auto copy = hooks();
  for (auto& [id, h] : copy)
    if (h) h(e);
}

}  // namespace eng
