/*
 * Loads the physics settings from JSON and turns layer names and numbers into bit masks. load
 * reads the file and hands its text to parse, which starts from the defaults and replaces a value
 * only once its whole entry has been checked, so one bad key costs only itself. Layer pairs live
 * in collides, where bit b of entry a and bit a of entry b are kept equal by both parse and
 * setLayersCollide. The LayerMask codec looks names up in the running game's settings.
 */
#include "engine/physics/settings.h"

#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "engine/res/json.h"
#include "engine/physics/world.h"
#include "engine/time/runtime.h"

namespace eng {

namespace {

// Names of the layers when the settings file gives none.
const char* const kDefaultLayerNames[kLayerCount] = {
    "Default", "Ground",  "NoRays",       "Platform",   "Water",        "Interface",  "PlayerParts",
    "PlayerFrozen", "Enemy", "PlayerAttack", "Wall",    "Projectile",   "Debris",     "KnockedPuppet",
    "Pickup",  "Player", "Interactable", "EnemyAttack", "Zone",    "Camera",     "LampBreaker",
    "Effect",  "FallGround", "Layer23",     "Layer24",    "Layer25",      "Layer26",    "Layer27",
    "Layer28", "Layer29", "Layer30",      "Layer31"};

// Needs exactly n numbers. On failure out may be partly written ([1, "x"] fills out[0] first), so
// callers read into a local array and copy it only on success.
bool readVec(const Json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
  for (int i = 0; i < kLayerCount; ++i) {
    layerNames[i] = kDefaultLayerNames[i];
    // All bits set: every layer meets every other until the file or setLayersCollide clears a
    // pair.
    collides[i] = 0xFFFFFFFFu;
  }
}

std::string PhysicsSettings::defaultPath() { return std::string(ASSETS_DIR) + "/physics.json"; }

PhysicsSettings PhysicsSettings::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logError("physics settings '", path, "' cannot be read; using the defaults");
    return PhysicsSettings();
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path);
}

PhysicsSettings PhysicsSettings::parse(std::string_view text, std::string_view source) {
  PhysicsSettings s;
  Parsed<Json> doc = parseJson(text);
  if (!doc || !doc->is_object()) {
    // The parser's reason is added only when parsing failed; valid JSON of another kind, such as a
    // list, has no error to show.
    logError("physics settings '", source, "' are not a JSON object", doc ? std::string() : " (" + doc.error() + ")",
             "; using the defaults");
    return s;
  }
  const Json& j = doc.value();
  auto bad = [&](const char* what) {
    logError("physics settings '", source, "': ", what, "; using its default");
  };
  if (j.contains("gravity")) {
    float g[2];
    if (readVec(j["gravity"], g, 2)) s.gravity = {g[0], g[1]};
    else bad("'gravity' must be a list of 2 numbers");
  }
  if (j.contains("gravity3D")) {
    float g[3];
    if (readVec(j["gravity3D"], g, 3)) s.gravity3D = {g[0], g[1], g[2]};
    else bad("'gravity3D' must be a list of 3 numbers");
  }
  // The number goes into a local first, so out keeps its default when the value is not whole, does
  // not fit or lies outside 1 to 100. jsonToInteger reports success with an empty string.
  auto readIterations = [&](const char* key, int& out) {
    if (!j.contains(key)) return;
    const Json& v = j[key];
    int n = 0;
    if (v.is_number_integer() && jsonToInteger(v, n).empty() && n >= 1 && n <= 100) out = n;
    else bad((std::string("'") + key + "' must be a whole number from 1 to 100").c_str());
  };
  readIterations("velocityIterations", s.velocityIterations);
  readIterations("positionIterations", s.positionIterations);

  if (j.contains("layers")) {
    const Json& names = j["layers"];
    // Every name is checked before the first is copied, so a bad entry cannot leave a mix of file
    // and default names.
    bool ok = names.is_array() && names.size() == kLayerCount;
    for (size_t i = 0; ok && i < names.size(); ++i) ok = names[i].is_string();
    if (ok) {
      for (int i = 0; i < kLayerCount; ++i) s.layerNames[i] = names[static_cast<size_t>(i)].get<std::string>();
    } else {
      bad("'layers' must be a list of 32 names");
    }
  }

  if (j.contains("collisionMatrix")) {
    const Json& rows = j["collisionMatrix"];
    // Rows are gathered here, apart from s.collides, so a fault in a late row leaves the default
    // matrix whole.
    std::array<std::uint32_t, kLayerCount> m{};
    bool ok = rows.is_array() && rows.size() == kLayerCount;
    for (int i = 0; ok && i < kLayerCount; ++i) {
      const Json& row = rows[static_cast<size_t>(i)];
      if (!row.is_string() || row.get<std::string>().size() != kLayerCount) {
        ok = false;
        break;
      }
      const std::string r = row.get<std::string>();
      for (int k = 0; k < kLayerCount; ++k) {
        // Character k of a row is bit k, so the leftmost character is the lowest bit: a row
        // starting "0100" with zeros after it gives 2, layer 1 only.
        if (r[static_cast<size_t>(k)] == '1') m[i] |= 1u << k;
        else if (r[static_cast<size_t>(k)] != '0') ok = false;
      }
    }
    if (!ok) {
      bad("'collisionMatrix' must be 32 rows of 32 characters '0' or '1'");
    } else {
      bool symmetric = true;
      for (int a = 0; a < kLayerCount; ++a)
        for (int b = 0; b < kLayerCount; ++b) {
          const bool ab = (m[a] >> b) & 1u, ba = (m[b] >> a) & 1u;
          if (ab != ba) symmetric = false;
          // Starts from all ones and clears a pair unless both entries allow it. The loops meet
          // each pair in both orders, so if row 3 allows 5 but row 5 refuses 3, both bits are
          // cleared and the result is symmetric.
          if (!(ab && ba)) s.collides[a] &= ~(1u << b);
        }
      if (!symmetric)
        logWarning("physics settings '", source,
                   "': 'collisionMatrix' is not symmetric; a pair collides only where both entries say so");
    }
  }
  return s;
}

void PhysicsSettings::setLayersCollide(int a, int b, bool on) {
  // The range check also protects the shifts below, which are undefined for negative counts or
  // counts of 32 and up.
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
    logError("layer collision: layer out of range (", a, ", ", b, ")");
    return;
  }
  if (on) {
    collides[a] |= 1u << b;
    collides[b] |= 1u << a;
  } else {
    collides[a] &= ~(1u << b);
    collides[b] &= ~(1u << a);
  }
}

int PhysicsSettings::layerByName(std::string_view name) const {
  // A layer with an empty name cannot be looked up. Among equal names the lowest layer wins.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames[i] == name) return i;
  return -1;
}

// Returns an error text, empty on success; v is written only when the whole value was good.
std::string FieldCodec<LayerMask>::read(const Json& j, LayerMask& v, LoadContext&) {
  if (j.is_number_integer()) {
    long long n = 0;
    unsigned long long u = 0;
    // The range spans signed and unsigned 32-bit values, so -1 and 4294967295 both mean all 32
    // layers.
    if (!jsonIntegerIn(j, -2147483648LL, 4294967295ULL, n, u).empty()) return "layer mask out of range";
    v.value = static_cast<int>(static_cast<std::uint32_t>(n & 0xFFFFFFFFLL));
    return {};
  }
  if (!j.is_array()) return "expected a layer mask value or a list of layers, found " + jsonKindName(j);
  std::uint32_t bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    int layer = -1;
    if (j[i].is_number_integer()) {
      // A number that does not fit becomes -1, which the range check below reports.
      if (!jsonToInteger(j[i], layer).empty()) layer = -1;
    } else if (j[i].is_string()) {
      Runtime* rt = Runtime::currentOrNull();
      PhysicsSettings fallback;
      // With no runtime the built-in names apply, so a name found only in the settings file is
      // then unknown.
      const PhysicsSettings& s = rt ? rt->system<PhysicsWorld>().settings() : fallback;
      layer = s.layerByName(j[i].get<std::string>());
      if (layer < 0) return "unknown layer '" + j[i].get<std::string>() + "'";
    } else {
      return "[" + std::to_string(i) + "]: expected a layer name or number";
    }
    if (layer < 0 || layer >= kLayerCount) return "layer " + std::to_string(layer) + " out of range";
    // Layers 0 and 3 give 1 | 8 = 9. Repeats change nothing, and an empty list gives 0, no layer.
    bits |= 1u << layer;
  }
  v.value = static_cast<int>(bits);
  return {};
}

}  // namespace eng
