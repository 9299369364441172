/*
 * Gathers the renderers below this object once, at start, and changes the shader of those with
 * matching names.
 */
#include "world/planes/mapDifuse.h"

#include <string_view>

ENG_REFLECT(mapDifuse) { (void)r; }

void mapDifuse::start() {
  rend.clear();
  for (eng::render::Renderer* r : gameObject().getComponentsInChildren<eng::render::Renderer>()) {
    rend.emplace_back(r);
    const std::string_view name = r->gameObject().name;
    if (name == "a" || name == "4" || name == "8") r->material.shader = kShader;
  }
}
