#pragma once
// Generated stand-in art: the game ships no original pictures, so every sprite is a
// coloured shape with a dark outline, one colour family and one shape per kind of
// thing, so that a player can tell the player, enemies, pickups, doors and
// platforms apart at a glance.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::render {

enum class ArtKind {
  Prop,
  Player,
  Npc,
  Enemy,
  Boss,
  Coin,
  Item,
  Heart,
  Door,
  Platform,
  Ground,
  Bed,
  Chest,
  Effect,
  Projectile,
  Ui,
  Background,
};

// The kind's name as written in catalogues ("player", "enemy", ...); parse returns
// false for an unknown name.
const char* artKindName(ArtKind k);
bool parseArtKind(std::string_view name, ArtKind& out);
// A guess from words in a sprite or sheet name ("mob_slime" is an enemy).
ArtKind guessArtKind(std::string_view name);

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

struct ArtImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // row-major, top row first
};

// Pixels per world unit of generated sprites.
inline constexpr float kPlaceholderPixelsPerUnit = 32.0f;

// Size in pixels that sprites of a kind get.
void placeholderSize(ArtKind kind, int& width, int& height);
// The main fill colour of a kind; the variant (a sheet name, a frame name) shifts
// the accent, never the family.
Rgba kindColour(ArtKind kind);

// Accent colours a sheet may pick (see generatePlaceholder).
inline constexpr int kAccentCount = 8;

// Draws one sprite of the kind. The accent is `accent` (0 to kAccentCount - 1) or,
// when that is -1, one chosen by hashing `variant` (so skins differ); `frame`
// moves a small detail (so animation frames differ).
ArtImage generatePlaceholder(ArtKind kind, std::string_view variant, std::string_view frame, int accent = -1);

std::uint32_t hashName(std::string_view s);

}  // namespace eng::render
