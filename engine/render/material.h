#pragma once
// A material: a shader name and named float, colour and texture properties. The
// host keeps the values; drawing reads only the sprite effects (effects.h).
// Materials are values: putting one on a renderer copies it.
#include <map>
#include <string>
#include <string_view>

#include "engine/behaviour/reflect.h"
#include "engine/object/math.h"

namespace eng::render {

struct Material {
  std::string name;    // the material's own name
  std::string shader;  // the shader it draws with, by name
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, std::string, std::less<>> textures;  // sprite names

  void setFloat(std::string_view prop, float v) { floats[std::string(prop)] = v; }
  float getFloat(std::string_view prop, float fallback = 0) const;
  void setColor(std::string_view prop, Color c) { colors[std::string(prop)] = c; }
  Color getColor(std::string_view prop, Color fallback = {}) const;
  void setTexture(std::string_view prop, std::string sprite) { textures[std::string(prop)] = std::move(sprite); }
  std::string getTexture(std::string_view prop) const;
  bool hasProperty(std::string_view prop) const;
  bool operator==(const Material&) const = default;
};

// Values for every material, such as a time or a wind strength.
struct GlobalShaderProperties {
  static void setFloat(std::string_view prop, float v);
  static float getFloat(std::string_view prop, float fallback = 0);
  static void setColor(std::string_view prop, Color c);
  static Color getColor(std::string_view prop, Color fallback = {});
};

}  // namespace eng::render

namespace eng {
// Scene data writes a material as its name ("Sprites-Default") or as
// {"name", "shader", "floats": {..}, "colors": {..: [r, g, b, a]}, "textures": {..}}.
template <>
struct FieldCodec<render::Material> {
  static std::string read(const Json& j, render::Material& m, LoadContext& ctx);
  static Json write(const render::Material& m);
};
}  // namespace eng
