/*
 * Looks up material and global shader values by name, and converts materials to and from scene
 * JSON. Lookups return the caller's fallback when a name is missing, and do not add an entry. The
 * global values live in one static store apart from the materials: Material::getFloat() does not
 * consult it, so a caller wanting both must ask both.
 */
#include "engine/render/material.h"

#include "engine/time/statics.h"

namespace eng::render {
namespace {
// std::less<> lets find() take a string_view directly, without building a std::string for each
// lookup.
struct Globals {
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Color, std::less<>> colors;
};
Globals& globals() {
  static Globals g;
  return g;
}
// Clears the globals with the other static state, so one runtime's values do not reach the next.
StaticReset g_resetGlobals([] { globals() = Globals{}; });
}  // namespace

float Material::getFloat(std::string_view prop, float fallback) const {
  auto it = floats.find(prop);
  return it == floats.end() ? fallback : it->second;
}

Color Material::getColor(std::string_view prop, Color fallback) const {
  auto it = colors.find(prop);
  return it == colors.end() ? fallback : it->second;
}

// A missing texture and one stored as an empty name both come back empty; hasProperty() tells them
// apart.
std::string Material::getTexture(std::string_view prop) const {
  auto it = textures.find(prop);
  return it == textures.end() ? std::string() : it->second;
}

bool Material::hasProperty(std::string_view prop) const {
  return floats.count(prop) || colors.count(prop) || textures.count(prop);
}

void GlobalShaderProperties::setFloat(std::string_view prop, float v) { globals().floats[std::string(prop)] = v; }
float GlobalShaderProperties::getFloat(std::string_view prop, float fallback) {
  auto it = globals().floats.find(prop);
  return it == globals().floats.end() ? fallback : it->second;
}
void GlobalShaderProperties::setColor(std::string_view prop, Color c) { globals().colors[std::string(prop)] = c; }
Color GlobalShaderProperties::getColor(std::string_view prop, Color fallback) {
  auto it = globals().colors.find(prop);
  return it == globals().colors.end() ? fallback : it->second;
}

}  // namespace eng::render

namespace eng {

// Returns an empty string on success, else the error text. The object form is built in `out` and
// moved into m at the end, so a failure part-way leaves m as it was.
std::string FieldCodec<render::Material>::read(const Json& j, render::Material& m, LoadContext& ctx) {
  if (j.is_string()) {
    // A bare name replaces the whole material: shader, floats, colours and textures left in m from
    // before are dropped.
    m = render::Material{};
    m.name = j.get<std::string>();
    return {};
  }
  if (!j.is_object()) return "expected a material name or object, found " + jsonKindName(j);
  render::Material out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = *it;
    if (k == "name" || k == "shader") {
      if (!v.is_string()) return "material " + k + " is not a string";
      (k == "name" ? out.name : out.shader) = v.get<std::string>();
    } else if (k == "floats") {
      if (!v.is_object()) return "material floats are not an object";
      for (auto f = v.begin(); f != v.end(); ++f) {
        if (!f->is_number()) return "material float '" + f.key() + "' is not a number";
        out.floats[f.key()] = f->get<float>();
      }
    } else if (k == "colors") {
      if (!v.is_object()) return "material colors are not an object";
      for (auto c = v.begin(); c != v.end(); ++c) {
        Color col;
        std::string err = FieldCodec<Color>::read(*c, col, ctx);
        if (!err.empty()) return "material colour '" + c.key() + "': " + err;
        out.colors[c.key()] = col;
      }
    } else if (k == "textures") {
      if (!v.is_object()) return "material textures are not an object";
      for (auto t = v.begin(); t != v.end(); ++t) {
        if (!t->is_string()) return "material texture '" + t.key() + "' is not a sprite name";
        out.textures[t.key()] = t->get<std::string>();
      }
    } else {
      // Unknown members are errors, so a misspelling such as "colour" for "colors" is reported
      // instead of silently losing its values.
      return "unknown material member '" + k + "'";
    }
  }
  m = std::move(out);
  return {};
}

// Always writes the object form, even for a material with just a name. Empty members are left out,
// and read() takes a missing member as empty. A member added to Material needs a branch in read()
// and a line here, or it is lost on saving.
Json FieldCodec<render::Material>::write(const render::Material& m) {
  Json j = Json::object();
  j["name"] = m.name;
  if (!m.shader.empty()) j["shader"] = m.shader;
  if (!m.floats.empty()) j["floats"] = m.floats;
  if (!m.colors.empty()) {
    Json c = Json::object();
    // Colours go through their own codec so that they are written in the form read() expects;
    // floats and texture names convert to JSON directly.
    for (auto& [k, v] : m.colors) c[k] = FieldCodec<Color>::write(v);
    j["colors"] = c;
  }
  if (!m.textures.empty()) j["textures"] = m.textures;
  return j;
}

}  // namespace eng
