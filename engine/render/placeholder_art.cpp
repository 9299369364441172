/*
 * Draws sprites procedurally, as coloured shapes computed from a kind, a variant name and a frame
 * name. A table gives each kind its name, size and main colour, and a keyword list maps words in a
 * name to a kind. generatePlaceholder runs in two passes: the kind's shape function first sorts
 * every pixel into outside, fill or accent, then a second pass turns those classes into colours
 * and adds the outline. The result depends on the arguments alone, so the same names give the same
 * picture each time.
 */
#include "engine/render/placeholder_art.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace eng::render {
namespace {

struct KindInfo {
  ArtKind kind;
  const char* name;
  int width, height;
  Rgba colour;
};

// One colour family per kind: blue player, red enemies, gold coins, green items,
// brown doors, grey platforms.
constexpr std::array<KindInfo, 17> kKinds{{
    {ArtKind::Prop, "prop", 32, 32, {150, 110, 190, 255}},
    {ArtKind::Player, "player", 32, 48, {60, 120, 230, 255}},
    {ArtKind::Npc, "npc", 32, 48, {90, 190, 200, 255}},
    {ArtKind::Enemy, "enemy", 32, 32, {215, 55, 50, 255}},
    {ArtKind::Boss, "boss", 96, 96, {150, 30, 90, 255}},
    {ArtKind::Coin, "coin", 16, 16, {245, 200, 40, 255}},
    {ArtKind::Item, "item", 24, 24, {70, 200, 90, 255}},
    {ArtKind::Heart, "heart", 16, 16, {235, 60, 110, 255}},
    {ArtKind::Door, "door", 32, 64, {140, 90, 45, 255}},
    {ArtKind::Platform, "platform", 96, 16, {120, 130, 140, 255}},
    {ArtKind::Ground, "ground", 64, 64, {95, 110, 85, 255}},
    {ArtKind::Bed, "bed", 48, 24, {120, 80, 170, 255}},
    {ArtKind::Chest, "chest", 32, 24, {185, 120, 40, 255}},
    {ArtKind::Effect, "effect", 32, 32, {255, 250, 200, 220}},
    {ArtKind::Projectile, "projectile", 12, 12, {255, 140, 30, 255}},
    {ArtKind::Ui, "ui", 64, 64, {70, 80, 105, 235}},
    {ArtKind::Background, "background", 320, 180, {30, 40, 70, 255}},
}};

// A linear search by kind, so the table's order need not follow the enum. A kind without a row
// falls back to the first one, which is why Prop has to stay at the front.
const KindInfo& info(ArtKind k) {
  for (const auto& i : kKinds)
    if (i.kind == k) return i;
  return kKinds[0];
}

// The word must be written in lower case, since only the searched name is lowered. Order matters
// where one word contains another or a name holds two: "background" stands before "ground", and
// "item_box" becomes an Item because "item" comes before "box".
struct Keyword {
  const char* word;
  ArtKind kind;
};

// Checked in order: the first word found in the lower-cased name decides.
constexpr Keyword kKeywords[] = {
    {"background", ArtKind::Background},
    {"fundo", ArtKind::Background},
    {"sky", ArtKind::Background},
    {"bg_", ArtKind::Background},
    {"cama", ArtKind::Bed},
    {"bed", ArtKind::Bed},
    {"boss", ArtKind::Boss},
    {"marionete", ArtKind::Boss},
    {"minhoca", ArtKind::Boss},
    {"mulher", ArtKind::Boss},
    {"casco", ArtKind::Boss},
    {"char", ArtKind::Player},
    {"player", ArtKind::Player},
    {"hero", ArtKind::Player},
    {"npc", ArtKind::Npc},
    {"merchant", ArtKind::Npc},
    {"vendedor", ArtKind::Npc},
    {"mob", ArtKind::Enemy},
    {"enemy", ArtKind::Enemy},
    {"inimigo", ArtKind::Enemy},
    {"slime", ArtKind::Enemy},
    {"bat", ArtKind::Enemy},
    {"morcego", ArtKind::Enemy},
    {"orc", ArtKind::Enemy},
    {"esqueleto", ArtKind::Enemy},
    {"skeleton", ArtKind::Enemy},
    {"coin", ArtKind::Coin},
    {"moeda", ArtKind::Coin},
    {"gold", ArtKind::Coin},
    {"heart", ArtKind::Heart},
    {"coracao", ArtKind::Heart},
    {"vida", ArtKind::Heart},
    {"door", ArtKind::Door},
    {"porta", ArtKind::Door},
    {"gate", ArtKind::Door},
    {"teleport", ArtKind::Door},
    {"chest", ArtKind::Chest},
    {"bau", ArtKind::Chest},
    {"bullet", ArtKind::Projectile},
    {"projetil", ArtKind::Projectile},
    {"fireball", ArtKind::Projectile},
    {"bola", ArtKind::Projectile},
    {"bomb", ArtKind::Projectile},
    {"fx", ArtKind::Effect},
    {"effect", ArtKind::Effect},
    {"spark", ArtKind::Effect},
    {"explos", ArtKind::Effect},
    {"raio", ArtKind::Effect},
    {"particle", ArtKind::Effect},
    {"item", ArtKind::Item},
    {"drop", ArtKind::Item},
    {"pickup", ArtKind::Item},
    {"espada", ArtKind::Item},
    {"sword", ArtKind::Item},
    {"escudo", ArtKind::Item},
    {"shield", ArtKind::Item},
    {"food", ArtKind::Item},
    {"mana", ArtKind::Item},
    {"potion", ArtKind::Item},
    {"platform", ArtKind::Platform},
    {"plataforma", ArtKind::Platform},
    {"lift", ArtKind::Platform},
    {"elevador", ArtKind::Platform},
    {"caixa", ArtKind::Platform},
    {"box", ArtKind::Platform},
    {"ground", ArtKind::Ground},
    {"chao", ArtKind::Ground},
    {"wall", ArtKind::Ground},
    {"parede", ArtKind::Ground},
    {"tile", ArtKind::Ground},
    {"block", ArtKind::Ground},
    {"ui_", ArtKind::Ui},
    {"_ui", ArtKind::Ui},
    {"button", ArtKind::Ui},
    {"btn", ArtKind::Ui},
    {"panel", ArtKind::Ui},
    {"icon", ArtKind::Ui},
    {"slot", ArtKind::Ui},
    {"bar", ArtKind::Ui},
    {"frame", ArtKind::Ui},
    {"dedo", ArtKind::Ui},
    {"pointer", ArtKind::Ui},
    {"cursor", ArtKind::Ui},
};

float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Brightens (f above 1) or darkens the colour and leaves alpha alone. The clamp is needed before
// the cast to a byte: coin red 245 at 1.45 gives about 355 and is held at 255.
Rgba shade(Rgba c, float f) {
  auto ch = [f](std::uint8_t v) {
    return static_cast<std::uint8_t>(clampf(std::round(static_cast<float>(v) * f), 0, 255));
  };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Blends all four channels, alpha included, from a (t = 0) to b (t = 1). There is no clamp, so t
// must stay in [0, 1]. Player green 120 mixed with accent green 220 at 0.7 gives 36 + 154 = 190.
Rgba mix(Rgba a, Rgba b, float t) {
  auto ch = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::round(static_cast<float>(x) * (1 - t) + static_cast<float>(y) * t));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// An accent colour taken from a hash: the same hue rotation for every sprite of a sheet.
Rgba accentFor(std::uint32_t h) {
  static constexpr Rgba kAccents[kAccentCount] = {{255, 255, 255, 255}, {255, 220, 80, 255},  {80, 230, 255, 255},
                                                  {255, 120, 200, 255}, {140, 255, 120, 255}, {255, 160, 60, 255},
                                                  {190, 150, 255, 255}, {40, 40, 50, 255}};
  // The modulo accepts a whole hash as well as a plain index; 9 wraps round to entry 1.
  return kAccents[h % kAccentCount];
}

// Shapes work in a unit box: u, v in [0, 1], v down. Each returns 0 outside,
// 1 for the main fill, 2 for the accent detail.
using Shape = int (*)(float u, float v, float detail);

// dx and dy measure how far the point lies beyond the inner box that is inset by r, so only the
// corners are tested against a circle. With r = 0.3 the corner (0, 0) gives 0.18 against 0.09 and
// is outside, while (0, 0.5) is just inside.
int roundedBox(float u, float v, float r) {
  float dx = std::max(std::max(r - u, u - (1 - r)), 0.0f);
  float dy = std::max(std::max(r - v, v - (1 - r)), 0.0f);
  return dx * dx + dy * dy <= r * r ? 1 : 0;
}

// The body test rescales its own rectangle to a unit box so that roundedBox can round it. With d
// in [-0.5, 0.5] the eye's centre slides between u = 0.55 and 0.61, and it is drawn only where the
// head is.
int shapePlayer(float u, float v, float d) {
  // Head on a body; the eye moves with the frame.
  float hx = u - 0.5f, hy = v - 0.25f;
  bool head = hx * hx + hy * hy < 0.2f * 0.2f;
  bool body =
      u > 0.22f && u < 0.78f && v > 0.38f && v < 0.96f && roundedBox((u - 0.22f) / 0.56f, (v - 0.38f) / 0.58f, 0.3f);
  float ex = u - (0.58f + 0.06f * d), ey = v - 0.22f;
  if (head && ex * ex + ey * ey < 0.05f * 0.05f) return 2;
  if (body && v > 0.58f && v < 0.64f) return 2;  // belt
  return head || body ? 1 : 0;
}

int shapeEnemy(float u, float v, float d) {
  // A blob with spikes on top and two angry eyes.
  float bx = u - 0.5f, by = v - 0.62f;
  // An ellipse with half axes of about 0.45 across and 0.35 down, the square roots of the two
  // divisors.
  bool blob = bx * bx / 0.2f + by * by / 0.12f < 1.0f;
  bool spike = v > 0.12f && v < 0.45f && std::fabs(std::fmod(u * 4.0f, 1.0f) - 0.5f) < (0.45f - v) * 1.2f && u > 0.1f &&
               u < 0.9f;
  for (float sx : {0.38f, 0.62f}) {
    float ex = u - sx, ey = v - (0.58f + 0.02f * d);
    if (ex * ex + ey * ey < 0.06f * 0.06f) return 2;
  }
  return blob || spike ? 1 : 0;
}

int shapeBoss(float u, float v, float d) {
  // A large body with horns and a crown band.
  float bx = u - 0.5f, by = v - 0.6f;
  bool body = bx * bx + by * by < 0.36f * 0.36f;
  bool horn = v < 0.35f && v > 0.05f &&
              (std::fabs(u - 0.25f) < (0.35f - v) * 0.4f || std::fabs(u - 0.75f) < (0.35f - v) * 0.4f);
  // The band shifts by at most 0.01 with the frame; testing it together with the body keeps it
  // from sticking out at the sides.
  if (body && v > 0.45f + 0.02f * d && v < 0.52f + 0.02f * d) return 2;
  return body || horn ? 1 : 0;
}

// Squared radii are compared, so no square root is needed. The accent is a ring between 0.1 and
// 0.18, and the disc stops at 0.46 to leave a thin margin.
int shapeCoin(float u, float v, float) {
  float dx = u - 0.5f, dy = v - 0.5f, r2 = dx * dx + dy * dy;
  if (r2 < 0.18f * 0.18f && r2 > 0.1f * 0.1f) return 2;
  return r2 < 0.46f * 0.46f ? 1 : 0;
}

// The sum of the two distances from the centre is constant along a diamond, so both the item and
// its core are diamonds.
int shapeItem(float u, float v, float) {
  float m = std::fabs(u - 0.5f) + std::fabs(v - 0.5f);
  if (m < 0.15f) return 2;
  return m < 0.46f ? 1 : 0;
}

// Uses the implicit heart curve (x² + y² - 1)³ - x²y³ < 0. y is flipped because v grows downwards
// and the curve has its lobes at positive y. No accent is returned, so variants of a heart look
// alike.
int shapeHeart(float u, float v, float) {
  float x = (u - 0.5f) * 2.4f, y = (0.45f - v) * 2.4f;
  float a = x * x + y * y - 1.0f;
  return a * a * a - x * x * y * y * y < 0 ? 1 : 0;
}

int shapeDoor(float u, float v, float) {
  bool frame = u > 0.08f && u < 0.92f && v > 0.05f;
  // Below v = 0.25 the full width counts; above it only a circle of radius 0.42, which equals half
  // the frame's width, so the curve meets the sides without a step.
  bool arch = v > 0.25f || ((u - 0.5f) * (u - 0.5f) + (v - 0.25f) * (v - 0.25f) < 0.42f * 0.42f);
  float kx = u - 0.74f, ky = v - 0.6f;
  if (frame && arch && kx * kx + ky * ky < 0.06f * 0.06f) return 2;
  // The middle seam: at the door's 32 pixels of width this catches columns 15 and 16, whose
  // centres lie about 0.016 from the middle.
  if (frame && arch && std::fabs(u - 0.5f) < 0.02f) return 2;
  return frame && arch ? 1 : 0;
}

int shapePlatform(float u, float v, float) {
  if (v < 0.1f || v > 0.95f) return 0;
  if (v < 0.3f) return 2;  // top edge
  // Six planks across. At 96 pixels each is 16 wide, and only its first column (0.5 / 16 = 0.03)
  // falls under 0.06, so a seam is one pixel wide.
  return std::fmod(u * 6.0f, 1.0f) < 0.06f ? 2 : 1;
}

int shapeGround(float u, float v, float) {
  // Bricks: mortar lines every quarter, staggered.
  float row = std::floor(v * 4.0f);
  // Odd rows shift by a quarter of a brick. Two bricks span the width, so at 64 pixels that is 8
  // pixels.
  float off = std::fmod(row, 2.0f) * 0.25f;
  if (std::fmod(v * 4.0f, 1.0f) < 0.08f) return 2;
  if (std::fmod(u * 2.0f + off, 1.0f) < 0.05f) return 2;
  return 1;
}

int shapeBed(float u, float v, float) {
  bool frame = u > 0.02f && u < 0.98f && v > 0.35f && v < 0.95f;
  bool post = (u < 0.1f || u > 0.9f) && v > 0.1f;
  bool pillow = u > 0.12f && u < 0.35f && v > 0.22f && v < 0.45f;
  // Tested first because the pillow overlaps the frame and also rises above it.
  if (pillow) return 2;
  return frame || post ? 1 : 0;
}

int shapeChest(float u, float v, float) {
  bool box = u > 0.05f && u < 0.95f && v > 0.1f && v < 0.95f;
  if (box && (std::fabs(v - 0.42f) < 0.05f || (std::fabs(u - 0.5f) < 0.07f && std::fabs(v - 0.5f) < 0.12f))) return 2;
  return box ? 1 : 0;
}

// The sum of square roots makes the sides curve inwards: the star reaches 0.62² = 0.38 along an
// axis but only about 0.1 in each direction on the diagonal. The turn is at most 0.15 radians
// either way.
int shapeEffect(float u, float v, float d) {
  // A four-pointed star that turns a little with the frame.
  float x = u - 0.5f, y = v - 0.5f;
  float a = 0.3f * d;
  float rx = x * std::cos(a) - y * std::sin(a), ry = x * std::sin(a) + y * std::cos(a);
  float s = std::pow(std::fabs(rx), 0.5f) + std::pow(std::fabs(ry), 0.5f);
  if (s < 0.35f) return 2;
  return s < 0.62f ? 1 : 0;
}

int shapeProjectile(float u, float v, float) {
  float dx = u - 0.5f, dy = v - 0.5f, r2 = dx * dx + dy * dy;
  if (r2 < 0.2f * 0.2f) return 2;
  return r2 < 0.45f * 0.45f ? 1 : 0;
}

int shapeUi(float u, float v, float) {
  if (!roundedBox(u, v, 0.12f)) return 0;
  bool border = u < 0.06f || u > 0.94f || v < 0.06f || v > 0.94f;
  return border ? 2 : 1;
}

int shapeBackground(float, float v, float) { return v > 0.75f ? 2 : 1; }

int shapeProp(float u, float v, float) {
  // The scaling squeezes the tile into the middle 90% of the rounded box, so its sides stay whole
  // and only the corners are cut.
  if (!roundedBox(u * 0.9f + 0.05f, v * 0.9f + 0.05f, 0.2f)) return 0;
  return (std::fabs(u - v) < 0.06f || std::fabs(u + v - 1) < 0.06f) ? 2 : 1;
}

// The switch has no default, which lets a compiler warn when a new kind gets no case. Prop leaves
// the switch and takes the final return.
Shape shapeFor(ArtKind k) {
  switch (k) {
    case ArtKind::Player:
    case ArtKind::Npc: return shapePlayer;
    case ArtKind::Enemy: return shapeEnemy;
    case ArtKind::Boss: return shapeBoss;
    case ArtKind::Coin: return shapeCoin;
    case ArtKind::Item: return shapeItem;
    case ArtKind::Heart: return shapeHeart;
    case ArtKind::Door: return shapeDoor;
    case ArtKind::Platform: return shapePlatform;
    case ArtKind::Ground: return shapeGround;
    case ArtKind::Bed: return shapeBed;
    case ArtKind::Chest: return shapeChest;
    case ArtKind::Effect: return shapeEffect;
    case ArtKind::Projectile: return shapeProjectile;
    case ArtKind::Ui: return shapeUi;
    case ArtKind::Background: return shapeBackground;
    case ArtKind::Prop: break;
  }
  return shapeProp;
}

}  // namespace

const char* artKindName(ArtKind k) { return info(k).name; }

// The match is exact and case-sensitive, and `out` keeps its old value when nothing matches.
bool parseArtKind(std::string_view name, ArtKind& out) {
  for (const auto& i : kKinds)
    if (name == i.name) {
      out = i.kind;
      return true;
    }
  return false;
}

// Words match anywhere in the name, not just at its start, and a name with no known word becomes a
// Prop.
ArtKind guessArtKind(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& k : kKeywords)
    if (lower.find(k.word) != std::string::npos) return k.kind;
  return ArtKind::Prop;
}

void placeholderSize(ArtKind kind, int& width, int& height) {
  width = info(kind).width;
  height = info(kind).height;
}

Rgba kindColour(ArtKind kind) { return info(kind).colour; }

std::uint32_t hashName(std::string_view s) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : s) {
    // The cast to unsigned keeps bytes above 127 from being sign-extended, so the hash is the same
    // whether or not plain char is signed.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

ArtImage generatePlaceholder(ArtKind kind, std::string_view variant, std::string_view frame, int accent) {
  ArtImage img;
  placeholderSize(kind, img.width, img.height);
  // The pixels start out fully transparent, and those outside the shape stay that way.
  img.pixels.assign(static_cast<size_t>(img.width * img.height), Rgba{});
  const Rgba fill = kindColour(kind);
  // Three cases: an index of 0 or more picks from the table, a negative one with no variant uses a
  // brighter fill, and otherwise the variant's hash picks. The mixes keep 30% of the fill, so the
  // kind's family still shows.
  const Rgba accentColour = accent >= 0       ? mix(fill, accentFor(static_cast<std::uint32_t>(accent)), 0.7f)
                            : variant.empty() ? shade(fill, 1.45f)
                                              : mix(fill, accentFor(hashName(variant)), 0.7f);
  // The hash gives one of five steps, -0.5, -0.25, 0, 0.25 or 0.5, so two frame names can land on
  // the same one.
  const float detail = frame.empty() ? 0.0f : static_cast<float>(hashName(frame) % 5) / 4.0f - 0.5f;
  const Shape shape = shapeFor(kind);
  const int w = img.width, h = img.height;
  // All classes are needed before any colour is chosen, since the edge test also looks at pixels
  // to the right and below.
  std::vector<int> cls(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sampling at pixel centres keeps shapes symmetric: at 16 pixels wide u runs from 0.031 to
      // 0.969.
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      cls[static_cast<size_t>(y * w + x)] = shape(u, v, detail);
    }
  // Fill with a soft top-to-bottom shade, then a dark outline on every edge pixel.
  const Rgba outline{20, 20, 28, 255};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int c = cls[static_cast<size_t>(y * w + x)];
      if (!c) continue;
      // A filled pixel is an edge when it touches the image border or when one of its eight
      // neighbours, diagonals included, is outside the shape.
      bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || !cls[static_cast<size_t>(ny * w + nx)]) edge = true;
        }
      Rgba p;
      if (edge && kind != ArtKind::Background)
        p = outline;
      else if (c == 2)
        p = accentColour;
      else
        p = shade(fill, 1.15f - 0.3f * static_cast<float>(y) / static_cast<float>(h));
      // Restores the kind's own alpha, which mixing with an opaque accent may have raised, as with
      // the Effect fill at 220. Outline pixels stay opaque.
      if (!edge) p.a = fill.a;
      img.pixels[static_cast<size_t>(y * w + x)] = p;
    }
  return img;
}

}  // namespace eng::render
