#pragma once
// Physics settings: gravity, solver iterations, the 32 layer names and which layers
// collide, read from assets/physics.json:
//
//   {
//     "gravity": [0, -9.81],            2D gravity, units per second squared
//     "gravity3D": [0, -9.81, 0],       gravity of the small 3D module
//     "velocityIterations": 8,          solver iterations per step
//     "positionIterations": 3,
//     "layers": ["Default", ...],       32 names ("" for an unnamed layer)
//     "collisionMatrix": ["111...1", ...]  32 rows of 32 characters, row i column j:
//                                       '1' layers i and j collide (and triggers
//                                       report), '0' they do not
//   }
//
// A missing or damaged file, or a damaged entry, is reported once and that part falls
// back to its default: gravity (0, -9.81), 8 and 3 iterations, every layer colliding
// with every other.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/behaviour/reflect.h"
#include "engine/object/math.h"

namespace eng {

constexpr int kLayerCount = 32;

// A set of layers as bits: layer n is bit n, so a mask value of 10 means layers 1 and 3.
struct LayerMask {
  int value = -1;  // every layer
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }
  constexpr bool contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && ((static_cast<std::uint32_t>(value) >> layer) & 1u);
  }
  static constexpr LayerMask of(int layer) { return LayerMask(static_cast<int>(1u << layer)); }
};

struct PhysicsSettings {
  Vec2 gravity{0.0f, -9.81f};
  Vec3 gravity3D{0.0f, -9.81f, 0.0f};
  int velocityIterations = 8;
  int positionIterations = 3;
  std::array<std::string, kLayerCount> layerNames{};
  // Row i holds the layers that collide with layer i.
  std::array<std::uint32_t, kLayerCount> collides{};

  PhysicsSettings();  // the defaults
  // Reads a settings file; a damaged one logs an error and keeps the defaults.
  static PhysicsSettings load(const std::string& path);
  // Reads settings from JSON text; `source` names it in messages.
  static PhysicsSettings parse(std::string_view text, std::string_view source);
  static std::string defaultPath();

  bool layersCollide(int a, int b) const {
    return a >= 0 && b >= 0 && a < kLayerCount && b < kLayerCount && ((collides[a] >> b) & 1u);
  }
  void setLayersCollide(int a, int b, bool on);
  // Layer number by name, or -1.
  int layerByName(std::string_view name) const;
};

// Scene data writes a mask as its value (10) or as a list of layer names or numbers
// (["Ground", 3]).
template <>
struct FieldCodec<LayerMask> {
  static std::string read(const Json& j, LayerMask& v, LoadContext&);
  static Json write(const LayerMask& v) { return v.value; }
};

}  // namespace eng
