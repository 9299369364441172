#pragma once
// Sprites and sprite sheets by name, all generated (see placeholder_art.h).
//
// A sprite name is either "sheet/frame", a frame of a sheet, or a loose name
// ("coin"). Known sheets and loose sprites come from the placeholder catalogue
// (assets/placeholders.json, read on first use) or from define*() calls. A known
// sheet has every frame name; an unknown sheet or loose name still resolves, to a
// stand-in guessed from the words of its name, with one warning per name.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/math.h"
#include "engine/render/placeholder_art.h"

namespace eng::render {

struct Sprite {
  std::string name;   // as looked up: "sheet/frame" or the loose name
  std::string sheet;  // empty for loose sprites
  std::string frame;  // the name within its sheet (the whole name when loose)
  ArtKind kind = ArtKind::Prop;
  int width = 0;
  int height = 0;
  float pixelsPerUnit = kPlaceholderPixelsPerUnit;
  Vec2 pivot{0.5f, 0.5f};
  std::vector<Rgba> pixels;
  // Whether the name was missing from the catalogue.
  bool standIn = false;

  Vec2 worldSize() const {
    return {static_cast<float>(width) / pixelsPerUnit, static_cast<float>(height) / pixelsPerUnit};
  }
};

class SpriteSheet {
 public:
  SpriteSheet(std::string name, ArtKind kind, int accent = -1) : name_(std::move(name)), kind_(kind), accent_(accent) {}
  const std::string& name() const { return name_; }
  ArtKind kind() const { return kind_; }
  int accent() const { return accent_; }
  // The sprite of a frame name, made on first use; every frame name resolves.
  const Sprite& get(std::string_view frame) const;
  // The full sprite name of a frame of this sheet ("sheet/frame").
  std::string spriteName(std::string_view frame) const;

 private:
  std::string name_;
  ArtKind kind_;
  int accent_;
  mutable std::map<std::string, std::unique_ptr<Sprite>, std::less<>> frames_;
};

// A sprite kept by name: looked up once, and again only when the name or the
// library changes (what renderers hold for the name they draw).
class SpriteByName {
 public:
  const Sprite* get(const std::string& name) const;

 private:
  mutable std::string name_;
  mutable const Sprite* sprite_ = nullptr;
  mutable unsigned long long generation_ = 0;  // the library's; 0 before any look-up
};

class SpriteLibrary {
 public:
  // The sprite of a name; an empty name gives none.
  static const Sprite* find(std::string_view name);
  // The sprite of a non-empty name (an empty name gives a plain square).
  static const Sprite& get(std::string_view name);
  // Whether the name resolves without a stand-in.
  static bool known(std::string_view name);

  // A sheet by name; an unknown one is made up, with one warning.
  static const SpriteSheet& sheet(std::string_view name);
  // A sheet of the catalogue, or none.
  static const SpriteSheet* findSheet(std::string_view name);

  // accent: the accent colour of its sprites (0 to kAccentCount - 1), -1 by name.
  static void defineSheet(const std::string& name, ArtKind kind, int accent = -1);
  static void defineSprite(const std::string& name, ArtKind kind, int width = 0, int height = 0);
  // Reads a catalogue: {"sheets": {"char": "player", "char_b": {"kind": "player",
  // "accent": 1}}, "sprites": {"coin": "coin",
  // "sign": {"kind": "prop", "size": [48, 32]}}}. Returns false (with a warning)
  // on a missing or malformed file; good entries before a bad one are kept.
  static bool loadCatalogue(const std::string& path);

  // Changes whenever a sheet or sprite is defined anew: a sprite kept by name holds
  // while it stays the same.
  static unsigned long long generation();

  // "sheet/frame" -> "frame"; a loose name is its own frame.
  static std::string_view frameOf(std::string_view spriteName);
  static std::string_view sheetOf(std::string_view spriteName);
};

// Where the default catalogue lives.
std::string placeholderCataloguePath();

}  // namespace eng::render
