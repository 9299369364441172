// The world picture reaches the output pixel for pixel as the plain recipe gives it:
// drawn into a picture of its own (cleared opaque, rectangles and a sprite blended
// over it, one of them mirrored, a light's glow added), that picture laid over the output with blending at twice its size, then
// the screen's own drawing on top. However the backend stores and copies the world
// picture, a screenshot is the same, byte for byte.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/sprite_library.h"

namespace render = eng::render;

namespace {

constexpr int kOutW = 1280, kOutH = 720;

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::min(std::max(v, 0.0f), 1.0f) * 255.0f)); }

struct Box {
  render::RectF r;
  eng::Color c;
  render::DrawSpace space = render::DrawSpace::World;
};

// The frame the backend draws: world rectangles of several strengths, a sprite with
// see-through pixels, tinted, then a half-strong rectangle on the screen.
const std::vector<Box>& boxes() {
  static const std::vector<Box> b{
      {{10, 10, 300, 200}, {0.9f, 0.2f, 0.1f, 1.0f}},
      {{100, 50, 250, 250}, {0.1f, 0.7f, 0.3f, 0.5f}},
      {{200, 120, 300, 180}, {0.2f, 0.3f, 0.95f, 0.23f}},
      {{0, 300, 640, 60}, {1.0f, 1.0f, 1.0f, 0.07f}},
      {{900, 500, 200, 120}, {1.0f, 0.8f, 0.0f, 0.6f}, render::DrawSpace::Screen},
  };
  return b;
}
const char* kSprite = "worldcopytest_coin";
const render::RectF kSpriteAt{400, 60, 96, 96};
const eng::Color kSpriteTint{0.8f, 0.9f, 1.0f, 0.75f};
// A second sprite, mirrored and at full strength (what faces left is drawn so).
const char* kMirrored = "worldcopytest_balloon";
const render::RectF kMirroredAt{520.2f, 199.8f, 39.6f, 39.6f};
// A light's glow, added over the sprite and the rectangles.
const render::RectF kLightAt{380, 40, 150, 150};
const eng::Color kLightColor{1.0f, 0.85f, 0.6f, 0.55f};
constexpr int kGlowSize = 64;

std::vector<std::uint8_t> throughBackend() {
  auto backend = render::SdlBackend::offscreen(kOutW, kOutH);
  if (!backend) return {};
  render::DrawList frame;
  frame.viewport = render::RenderSystem::viewportFor(kOutW, kOutH);
  render::DrawCall clear;
  clear.kind = render::DrawKind::Clear;
  clear.color = {0.05f, 0.1f, 0.15f, 1};
  frame.calls.push_back(clear);
  auto rect = [&](const Box& b) {
    render::DrawCall d;
    d.kind = render::DrawKind::Rect;
    d.space = b.space;
    d.dest = b.r;
    d.color = b.c;
    frame.calls.push_back(d);
  };
  for (size_t i = 0; i < 4; ++i) rect(boxes()[i]);
  render::DrawCall s;
  s.kind = render::DrawKind::Sprite;
  s.sprite = kSprite;
  s.dest = kSpriteAt;
  s.color = kSpriteTint;
  frame.calls.push_back(s);
  render::DrawCall mirrored = s;
  mirrored.sprite = kMirrored;
  mirrored.dest = kMirroredAt;
  mirrored.color = {1, 1, 1, 1};
  mirrored.flipX = true;
  frame.calls.push_back(mirrored);
  render::DrawCall light;
  light.kind = render::DrawKind::Light;
  light.dest = kLightAt;
  light.color = kLightColor;
  frame.calls.push_back(light);
  rect(boxes()[4]);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!backend->capture(frame, px, w, h) || w != kOutW || h != kOutH) return {};
  return px;
}

// The recipe with SDL alone: a world picture of the usual four bytes a pixel, blended
// onto the output.
std::vector<std::uint8_t> byRecipe() {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kOutW, kOutH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Texture* world = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, render::kViewWidth,
                                         render::kViewHeight);
  SDL_SetTextureBlendMode(world, SDL_BLENDMODE_BLEND);
  auto fill = [&](const Box& b) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, byte(b.c.r), byte(b.c.g), byte(b.c.b), byte(b.c.a));
    SDL_FRect f{b.r.x, b.r.y, b.r.w, b.r.h};
    SDL_RenderFillRectF(r, &f);
  };
  SDL_SetRenderTarget(r, world);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, byte(0.05f), byte(0.1f), byte(0.15f), 255);
  SDL_RenderClear(r);
  for (size_t i = 0; i < 4; ++i) fill(boxes()[i]);
  auto texture = [&](const render::Sprite& sprite) {
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, sprite.width, sprite.height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(art);
    for (int y = 0; y < sprite.height; ++y)
      std::memcpy(static_cast<Uint8*>(art->pixels) + y * art->pitch, sprite.pixels.data() + y * sprite.width,
                  static_cast<size_t>(sprite.width) * 4);
    SDL_UnlockSurface(art);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, art);
    SDL_FreeSurface(art);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  };
  const render::Sprite& sprite = render::SpriteLibrary::get(kSprite);
  SDL_Texture* tex = texture(sprite);
  SDL_SetTextureColorMod(tex, byte(kSpriteTint.r), byte(kSpriteTint.g), byte(kSpriteTint.b));
  SDL_SetTextureAlphaMod(tex, byte(kSpriteTint.a));
  SDL_Rect src{0, 0, sprite.width, sprite.height};
  SDL_FRect dst{kSpriteAt.x, kSpriteAt.y, kSpriteAt.w, kSpriteAt.h};
  SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, SDL_FLIP_NONE);
  const render::Sprite& second = render::SpriteLibrary::get(kMirrored);
  SDL_Texture* tex2 = texture(second);
  SDL_Rect src2{0, 0, second.width, second.height};
  SDL_FRect mirroredAt{kMirroredAt.x, kMirroredAt.y, kMirroredAt.w, kMirroredAt.h};
  SDL_RenderCopyExF(r, tex2, &src2, &mirroredAt, 0, nullptr, SDL_FLIP_HORIZONTAL);
  SDL_Surface* glowArt = SDL_CreateRGBSurfaceWithFormat(0, kGlowSize, kGlowSize, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_LockSurface(glowArt);
  for (int y = 0; y < kGlowSize; ++y)
    for (int x = 0; x < kGlowSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kGlowSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kGlowSize * 2 - 1;
      const float k = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      Uint8* p = static_cast<Uint8*>(glowArt->pixels) + y * glowArt->pitch + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = byte(k * k);
    }
  SDL_UnlockSurface(glowArt);
  SDL_Texture* glow = SDL_CreateTextureFromSurface(r, glowArt);
  SDL_FreeSurface(glowArt);
  SDL_SetTextureBlendMode(glow, SDL_BLENDMODE_ADD);
  SDL_SetTextureColorMod(glow, byte(kLightColor.r), byte(kLightColor.g), byte(kLightColor.b));
  SDL_SetTextureAlphaMod(glow, byte(kLightColor.a));
  SDL_FRect glowAt{kLightAt.x, kLightAt.y, kLightAt.w, kLightAt.h};
  SDL_RenderCopyF(r, glow, nullptr, &glowAt);
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const render::RectF vp = render::RenderSystem::viewportFor(kOutW, kOutH);
  SDL_FRect v{vp.x, vp.y, vp.w, vp.h};
  SDL_RenderCopyF(r, world, nullptr, &v);
  fill(boxes()[4]);
  std::vector<std::uint8_t> px(static_cast<size_t>(kOutW) * kOutH * 4);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kOutW * 4);
  SDL_DestroyTexture(glow);
  SDL_DestroyTexture(tex2);
  SDL_DestroyTexture(tex);
  SDL_DestroyTexture(world);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
  return px;
}

}  // namespace

TEST(WorldCopy, AScreenshotIsByteForByteThePlainRecipe) {
  render::SpriteLibrary::defineSprite(kSprite, render::ArtKind::Coin, 24, 24);
  render::SpriteLibrary::defineSprite(kMirrored, render::ArtKind::Ui, 24, 24);
  const std::vector<std::uint8_t> got = throughBackend();
  const std::vector<std::uint8_t> want = byRecipe();
  ASSERT_EQ(got.size(), static_cast<size_t>(kOutW) * kOutH * 4);
  ASSERT_EQ(want.size(), got.size());
  size_t differ = 0, first = got.size();
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i]) {
      ++differ;
      if (first == got.size()) first = i;
    }
  EXPECT_EQ(differ, 0u) << "first at pixel " << first / 4 % kOutW << "," << first / 4 / kOutW;
  // The picture is not empty: the sprite's see-through pixels and its body both show.
  size_t lit = 0;
  for (size_t i = 0; i + 3 < got.size(); i += 4) lit += got[i] > 100;
  EXPECT_GT(lit, 10000u);
  // and it is opaque everywhere, the glow's pixels too.
  size_t seeThrough = 0;
  for (size_t i = 3; i < got.size(); i += 4) seeThrough += got[i] != 255;
  EXPECT_EQ(seeThrough, 0u);
}
