#pragma once
// Named sorting layers, drawn from first to last. The list is the project's;
// scene data or the game may replace it. A name not in the list draws on the
// default layer, with one warning per name.
#include <string>
#include <string_view>
#include <vector>

namespace eng::render {

class SortingLayers {
 public:
  static constexpr const char* kDefault = "Default";
  // The drawing rank of a layer name: its index in the list; unknown names get
  // the rank of "Default".
  static int rank(std::string_view name);
  static bool exists(std::string_view name);
  // Replaces the list; "Default" is added at the front when missing.
  static void set(std::vector<std::string> names);
  static const std::vector<std::string>& names();
  // Changes whenever the list is replaced: ranks kept by name hold while it stays.
  static unsigned long long generation();
};

}  // namespace eng::render
