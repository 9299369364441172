/*
 * Holds the one process-wide list of layer names and turns a name into its place in it. Replacing
 * the list raises a generation number, by which renderers notice that a rank they kept is out of
 * date.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

#include "engine/log/log.h"

namespace eng::render {
namespace {
// Back to front: backdrops, the back plane and platforms, the front plane.
std::vector<std::string>& list() {
  static std::vector<std::string> l{"Background", "Default", "plataforma", "frente", "Foreground"};
  return l;
}
unsigned long long g_generation = 1;
}  // namespace

int SortingLayers::rank(std::string_view name) {
  const auto& l = list();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  warnOnce(str("sorting layer:", name),
           str("sorting layer '", name, "' does not exist; drawing on \"", kDefault, "\""));
  // Searched for because the default need not be first: in the built-in list its rank is 1.
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == kDefault) return static_cast<int>(i);
  return 0;
}

bool SortingLayers::exists(std::string_view name) {
  const auto& l = list();
  return std::find(l.begin(), l.end(), name) != l.end();
}

void SortingLayers::set(std::vector<std::string> names) {
  // Guarantees that the fallback in rank finds its layer, even when names is empty.
  if (std::find(names.begin(), names.end(), kDefault) == names.end()) names.insert(names.begin(), kDefault);
  list() = std::move(names);
  ++g_generation;
}

unsigned long long SortingLayers::generation() { return g_generation; }

const std::vector<std::string>& SortingLayers::names() { return list(); }

}  // namespace eng::render
