/*
 * Moves scene data into component fields and turns failures into error texts, where an empty text
 * means success. readField() finds the field by name in the component's type and adds field and
 * type to the error, while readFloats() does the number parsing for vectors and colours.
 */
#include "engine/behaviour/reflect.h"

namespace eng {

std::string readFloats(const Json& j, float* out, int n, int required, const char* names) {
  if (j.is_array()) {
    // A list may leave out trailing values, which keep what `out` held: [1, 2] for a Vec3 leaves z
    // alone.
    if (static_cast<int>(j.size()) < required || static_cast<int>(j.size()) > n)
      return "expected " + std::to_string(required) + " to " + std::to_string(n) + " numbers";
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return "expected numbers in the list";
      if (std::string err = jsonToFloat(j[i], out[i]); !err.empty()) return "[" + std::to_string(i) + "]: " + err;
    }
    return {};
  }
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      int idx = -1;
      // The position in `names` is the index in `out`: with "xyz", "y" writes out[1]. Members not
      // given stay unchanged.
      for (int i = 0; i < n; ++i)
        if (k.size() == 1 && k[0] == names[i]) idx = i;
      if (idx < 0) return "unknown member " + quoteText(k);
      if (!it->is_number()) return "member '" + k + "' is not a number";
      if (std::string err = jsonToFloat(*it, out[idx]); !err.empty()) return "member '" + k + "': " + err;
    }
    return {};
  }
  return "expected a list of numbers, found " + jsonKindName(j);
}

std::string readField(Component& c, const std::string& field, const Json& value, LoadContext& ctx) {
  const FieldInfo* f = c.type().findField(field);
  if (!f) return "unknown field " + quoteText(field) + " of " + c.type().name;
  std::string err = f->read(c, value, ctx);
  if (!err.empty()) return "field '" + field + "' of " + c.type().name + ": " + err;
  return {};
}

GameObject* referencedObject(const Component& c, std::string_view field) {
  const FieldInfo* f = c.type().findField(field);
  // Only reference fields have an `object` function, so other kinds give null.
  return f && f->object ? f->object(c) : nullptr;
}

}  // namespace eng
