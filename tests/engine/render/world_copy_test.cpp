// The world picture reaches the output pixel for pixel as the plain recipe gives it:
// drawn into a picture of its own (cleared opaque, rectangles and a sprite blended
// over it), that picture laid over the output with blending at twice its size, then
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
  const render::Sprite& sprite = render::SpriteLibrary::get(kSprite);
  SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, sprite.width, sprite.height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_LockSurface(art);
  for (int y = 0; y < sprite.height; ++y)
    std::memcpy(static_cast<Uint8*>(art->pixels) + y * art->pitch, sprite.pixels.data() + y * sprite.width,
                static_cast<size_t>(sprite.width) * 4);
  SDL_UnlockSurface(art);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r, art);
  SDL_FreeSurface(art);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, byte(kSpriteTint.r), byte(kSpriteTint.g), byte(kSpriteTint.b));
  SDL_SetTextureAlphaMod(tex, byte(kSpriteTint.a));
  SDL_Rect src{0, 0, sprite.width, sprite.height};
  SDL_FRect dst{kSpriteAt.x, kSpriteAt.y, kSpriteAt.w, kSpriteAt.h};
  SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, SDL_FLIP_NONE);
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const render::RectF vp = render::RenderSystem::viewportFor(kOutW, kOutH);
  SDL_FRect v{vp.x, vp.y, vp.w, vp.h};
  SDL_RenderCopyF(r, world, nullptr, &v);
  fill(boxes()[4]);
  std::vector<std::uint8_t> px(static_cast<size_t>(kOutW) * kOutH * 4);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kOutW * 4);
  SDL_DestroyTexture(tex);
  SDL_DestroyTexture(world);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
  return px;
}

}  // namespace

TEST(WorldCopy, AScreenshotIsByteForByteThePlainRecipe) {
  render::SpriteLibrary::defineSprite(kSprite, render::ArtKind::Coin, 24, 24);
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
}
