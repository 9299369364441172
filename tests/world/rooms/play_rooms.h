#pragma once
// The play scene's rooms in tests: the room entered at the start switches every other
// room off, so a test that looks at another room switches it on beside the first (its
// object and its part under each plane's collider root), as its entry would, without
// moving the player.
#include <string>

#include "engine/engine.h"

namespace rooms_test {

// A root object of the scene by name, switched on or not.
inline eng::GameObject* sceneRoot(const eng::Runtime& rt, const std::string& name) {
  for (const auto& go : rt.objects())
    if (!go->parent() && !go->isTemplate() && !go->isBeingDestroyed() && go->name == name) return go.get();
  return nullptr;
}

// Switches the room `name` on, and its parts under "mapaA" and "mapaB".
inline bool switchOnRoom(const eng::Runtime& rt, const std::string& name) {
  eng::GameObject* room = sceneRoot(rt, name);
  if (!room) return false;
  room->setActive(true);
  for (const char* plane : {"mapaA", "mapaB"})
    if (eng::GameObject* root = sceneRoot(rt, plane))
      if (eng::GameObject* part = root->findPath(name)) part->setActive(true);
  return true;
}

}  // namespace rooms_test
