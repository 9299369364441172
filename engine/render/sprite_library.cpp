#include "engine/render/sprite_library.h"

#include <fstream>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/res/json.h"
#include "engine/log/log.h"
#include "engine/time/statics.h"

namespace eng::render {
namespace {

// What a loose sprite is generated from; a width and height of 0 keep the generated picture's own
// size.
struct LooseDef {
  ArtKind kind;
  int width, height;
};

// Sheets and sprites are held by pointer, so references handed out survive both new map entries
// and a move to the retired lists. std::less<> lets a string_view be looked up without building a
// string.
struct Library {
  std::map<std::string, std::unique_ptr<SpriteSheet>, std::less<>> sheets;    // catalogue
  std::map<std::string, std::unique_ptr<SpriteSheet>, std::less<>> standIns;  // made up
  std::map<std::string, LooseDef, std::less<>> looseDefs;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> loose;
  std::vector<std::unique_ptr<SpriteSheet>> retired;  // replaced, kept for sprites in use
  std::vector<std::unique_ptr<Sprite>> retiredLoose;
  // Stand-in names warned about during this run (a new runtime warns again).
  std::set<std::string, std::less<>> warned;
  bool catalogueRead = false;
};

Library& lib() {
  static Library l;
  return l;
}

StaticReset g_resetWarned([] { lib().warned.clear(); });
// Raised by definitions, not by generating a picture on request, so kept pointers stay current
// while sprites are merely being used.
unsigned long long g_generation = 1;

void warnStandIn(std::string_view what, std::string_view name) {
  Library& l = lib();
  // The kind of thing is part of the key, so a sheet and a loose sprite of the same name each get
  // their warning.
  std::string key = std::string(what) + ":" + std::string(name);
  if (l.warned.count(key)) return;
  l.warned.insert(key);
  logWarning(what, " '", name, "' is not in the placeholder catalogue; using a generated stand-in");
}

void ensureCatalogue() {
  Library& l = lib();
  if (l.catalogueRead) return;
  // Set before looking for the file, so a missing catalogue is probed once and not at each
  // look-up.
  l.catalogueRead = true;
  std::ifstream probe(placeholderCataloguePath());
  if (probe) SpriteLibrary::loadCatalogue(placeholderCataloguePath());
}

// Generates a picture and fills in a sprite, resized only when both w and h are positive. standIn
// is left for the caller to set.
std::unique_ptr<Sprite> makeSprite(std::string name, std::string sheet, std::string frame, ArtKind kind, int w, int h,
                                   int accent = -1) {
  auto s = std::make_unique<Sprite>();
  ArtImage img = generatePlaceholder(kind, sheet, frame, accent);
  if (w > 0 && h > 0 && (w != img.width || h != img.height)) {
    // Resample the generated picture to the size asked for.
    ArtImage scaled;
    scaled.width = w;
    scaled.height = h;
    scaled.pixels.resize(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        scaled.pixels[static_cast<size_t>(y * w + x)] =
            img.pixels[static_cast<size_t>((y * img.height / h) * img.width + x * img.width / w)];
    img = std::move(scaled);
  }
  s->name = std::move(name);
  s->sheet = std::move(sheet);
  s->frame = std::move(frame);
  s->kind = kind;
  s->width = img.width;
  s->height = img.height;
  s->pixels = std::move(img.pixels);
  return s;
}

}  // namespace

std::string placeholderCataloguePath() { return std::string(ASSETS_DIR) + "/placeholders.json"; }

// Accepts any frame name and generates the frame on first request. The reference lasts as long as
// the sheet, since the map holds the sprite by pointer.
const Sprite& SpriteSheet::get(std::string_view frame) const {
  auto it = frames_.find(frame);
  if (it != frames_.end()) return *it->second;
  std::string f(frame);
  auto s = makeSprite(spriteName(frame), name_, f, kind_, 0, 0, accent_);
  const Sprite& ref = *s;
  frames_.emplace(std::move(f), std::move(s));
  return ref;
}

std::string SpriteSheet::spriteName(std::string_view frame) const {
  std::string n = name_;
  n += '/';
  n += frame;
  return n;
}

unsigned long long SpriteLibrary::generation() { return g_generation; }

const Sprite* SpriteByName::get(const std::string& name) const {
  // An unchanged name and generation skip the look-up. A null result for an empty name is
  // remembered in the same way.
  if (generation_ != g_generation || name_ != name) {
    sprite_ = SpriteLibrary::find(name);
    name_ = name;
    generation_ = g_generation;  // after the look-up, which may read the catalogue
  }
  return sprite_;
}

// Splits at the last slash, so "a/b/c" has frame "c" and sheet "a/b"; without a slash the whole
// name is the frame and the sheet is empty. Both results point into name, which must outlive them.
std::string_view SpriteLibrary::frameOf(std::string_view name) {
  size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string_view SpriteLibrary::sheetOf(std::string_view name) {
  size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash);
}

const SpriteSheet* SpriteLibrary::findSheet(std::string_view name) {
  ensureCatalogue();
  auto it = lib().sheets.find(name);
  return it == lib().sheets.end() ? nullptr : it->second.get();
}

const SpriteSheet& SpriteLibrary::sheet(std::string_view name) {
  if (const SpriteSheet* s = findSheet(name)) return *s;
  Library& l = lib();
  auto it = l.standIns.find(name);
  if (it != l.standIns.end()) {
    warnStandIn("sprite sheet", name);
    return *it->second;
  }
  warnStandIn("sprite sheet", name);
  auto s = std::make_unique<SpriteSheet>(std::string(name), guessArtKind(name));
  const SpriteSheet& ref = *s;
  l.standIns.emplace(std::string(name), std::move(s));
  return ref;
}

// Tells whether a name is defined without generating anything. For a sheet sprite only the sheet
// is checked, so any frame name of a known sheet counts.
bool SpriteLibrary::known(std::string_view name) {
  if (name.empty()) return false;
  ensureCatalogue();
  std::string_view sheetName = sheetOf(name);
  if (!sheetName.empty()) return findSheet(sheetName) != nullptr;
  return lib().looseDefs.count(name) > 0;
}

const Sprite* SpriteLibrary::find(std::string_view name) {
  if (name.empty()) return nullptr;
  return &get(name);
}

const Sprite& SpriteLibrary::get(std::string_view name) {
  ensureCatalogue();
  std::string_view sheetName = sheetOf(name);
  if (!sheetName.empty()) return sheet(sheetName).get(frameOf(name));
  Library& l = lib();
  auto it = l.loose.find(name);
  if (it != l.loose.end()) {
    if (it->second->standIn) warnStandIn("sprite", name);
    return *it->second;
  }
  std::string n(name);
  std::unique_ptr<Sprite> s;
  auto def = l.looseDefs.find(name);
  if (def != l.looseDefs.end()) {
    s = makeSprite(n, "", n, def->second.kind, def->second.width, def->second.height);
  } else {
    // An empty name gets a picture as well, but without a warning here.
    if (!name.empty()) warnStandIn("sprite", name);
    s = makeSprite(n, "", n, guessArtKind(name), 0, 0);
    s->standIn = true;
  }
  const Sprite& ref = *s;
  l.loose.emplace(std::move(n), std::move(s));
  return ref;
}

void SpriteLibrary::defineSheet(const std::string& name, ArtKind kind, int accent) {
  Library& l = lib();
  // Brought into range before the comparison below, so two accents that wrap to the same value
  // count as the same definition.
  accent = accent >= 0 ? accent % kAccentCount : -1;
  auto it = l.sheets.find(name);
  // Repeating a definition changes nothing, so frames already generated and pointers kept
  // elsewhere stay current.
  if (it != l.sheets.end() && it->second->kind() == kind && it->second->accent() == accent) return;
  ++g_generation;
  // Sprites handed out before stay valid: the old sheet is kept aside.
  if (it != l.sheets.end()) l.retired.push_back(std::move(it->second));
  l.sheets[name] = std::make_unique<SpriteSheet>(name, kind, accent);
  if (auto st = l.standIns.find(name); st != l.standIns.end()) {
    l.retired.push_back(std::move(st->second));
    l.standIns.erase(st);
  }
}

// Raises the generation even when the definition is the same as before. The old picture is set
// aside, and the next request generates the new one.
void SpriteLibrary::defineSprite(const std::string& name, ArtKind kind, int width, int height) {
  Library& l = lib();
  ++g_generation;
  l.looseDefs[name] = {kind, width, height};
  if (auto it = l.loose.find(name); it != l.loose.end()) {
    l.retiredLoose.push_back(std::move(it->second));
    l.loose.erase(it);
  }
}

namespace {
// A catalogue entry's kind: the entry itself as a string, or its "kind" member.
std::string catalogueKind(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_object() && v.contains("kind") && v["kind"].is_string()) return v["kind"].get<std::string>();
  return {};
}
}  // namespace

// Adds the file's entries to what is already defined. A faulty entry is reported and the rest are
// still read, so false can mean a partly loaded catalogue.
bool SpriteLibrary::loadCatalogue(const std::string& path) {
  // Loading any catalogue by hand also keeps the default one from being read later on top of it.
  lib().catalogueRead = true;
  std::optional<Json> file = readJsonObjectFile(path, "placeholder catalogue");
  if (!file) return false;
  const Json& j = *file;
  bool ok = true;
  auto bad = [&](const std::string& what) {
    logWarning("placeholder catalogue '", path, "': ", what);
    ok = false;
  };
  if (j.contains("sheets")) {
    const auto& sheets = j["sheets"];
    if (!sheets.is_object())
      bad("\"sheets\" is not an object");
    else
      for (auto it = sheets.begin(); it != sheets.end(); ++it) {
        ArtKind k;
        const auto& v = *it;
        if (!parseArtKind(catalogueKind(v), k)) {
          bad("sheet '" + it.key() + "' has no known kind");
          continue;
        }
        int accent = -1;
        if (v.is_object() && v.contains("accent")) {
          // The type is tested first because reading a non-number as int would throw. Out-of-range
          // accents are refused here, before defineSheet could wrap them.
          if (!v["accent"].is_number_integer() || v["accent"].get<int>() < 0 ||
              v["accent"].get<int>() >= kAccentCount) {
            bad("sheet '" + it.key() + "' has a bad accent (0 to 7)");
            continue;
          }
          accent = v["accent"].get<int>();
        }
        defineSheet(it.key(), k, accent);
      }
  }
  if (j.contains("sprites")) {
    const auto& sprites = j["sprites"];
    if (!sprites.is_object())
      bad("\"sprites\" is not an object");
    else
      for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        ArtKind k;
        int w = 0, h = 0;
        const auto& v = *it;
        if (!parseArtKind(catalogueKind(v), k)) {
          bad("sprite '" + it.key() + "' has no known kind");
          continue;
        }
        if (v.is_object() && v.contains("size")) {
          const auto& sz = v["size"];
          if (sz.is_array() && sz.size() == 2 && sz[0].is_number_integer() && sz[1].is_number_integer() &&
              sz[0].get<int>() > 0 && sz[1].get<int>() > 0 && sz[0].get<int>() <= 1024 && sz[1].get<int>() <= 1024) {
            w = sz[0].get<int>();
            h = sz[1].get<int>();
          } else {
            // Unlike a bad accent, a bad size does not drop the entry: w and h stay 0 and the
            // sprite keeps its generated size.
            bad("sprite '" + it.key() + "' has a bad size (two whole numbers from 1 to 1024)");
          }
        }
        defineSprite(it.key(), k, w, h);
      }
  }
  return ok;
}

}  // namespace eng::render
