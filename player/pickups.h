#pragma once
// What the pickups (coins, items, power-ups, the loot dropper and the HUD countdown)
// share: entries of scene and text tables that may be missing, labels that may be
// none, and routines started by name on components that may not declare them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas.h"

namespace pickups {

// The entry at `index`, or none with one warning per owner, table and index.
template <class T>
const T* entryOf(const std::vector<T>& table, int index, std::string_view owner, std::string_view tableName) {
  if (index >= 0 && static_cast<size_t>(index) < table.size()) return &table[static_cast<size_t>(index)];
  eng::warnOnce(eng::str(owner, ".", tableName, "[", index, "]"),
                eng::str(owner, ": ", tableName, "[", index, "] is missing (", table.size(),
                         " entries); that part is skipped"));
  return nullptr;
}

// Writes a label when there is one.
inline void setText(const eng::Ref<eng::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// Starts the routine `name` on `target` when its type declares one; otherwise says so
// once and does nothing. Returns whether it started.
bool startNamed(eng::Behaviour* target, std::string_view name, std::string_view owner);

// The first component of type T on an object, else below it (inactive ones too).
template <class T>
T* onOrBelow(eng::GameObject& go) {
  if (T* t = go.getComponent<T>()) return t;
  return go.getComponentInChildren<T>(true);
}

}  // namespace pickups
