/*
 * Turns a frame's draw calls into SDL drawing in two passes: world calls go into a fixed-size
 * picture, which is copied into the frame's viewport on the output, and screen calls are then
 * drawn over it. Impl holds the renderer and the caches; sprite and text textures are made on
 * first use and tinted at each draw. Its init must succeed before a backend is handed out, since
 * every frame needs the world picture. Showing a frame and capturing one share the same drawing
 * path.
 */
#include "engine/render/sdl_backend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "engine/log/log.h"
#include "engine/render/sprite_library.h"
#include "engine/render/text.h"
#include "engine/time/time.h"

namespace eng::render {
namespace {

// Text pictures kept before the cache is emptied.
constexpr size_t kMaxTextTextures = 768;
// Widths kept before that cache is emptied. The test comes before the insertion and uses >, so the
// cache can reach 8193 entries.
constexpr size_t kMaxWidthCache = 8192;
constexpr int kGlowSize = 64;

// Clamps before scaling, so a colour above 1 stays at 255 instead of wrapping round; 0.5 gives
// 127.5 and rounds to 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::min(std::max(v, 0.0f), 1.0f) * 255.0f)); }

SDL_FRect toSdl(const RectF& r) { return {r.x, r.y, r.w, r.h}; }

// Fonts by face and pixel size, opened on first use.
class Fonts {
 public:
  Fonts() {
    if (TTF_Init() != 0)
      logError("fonts unavailable: ", TTF_GetError());
    else
      ready_ = true;
  }
  ~Fonts() {
    for (auto& [k, f] : fonts_)
      if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (ready_) TTF_Quit();
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  TTF_Font* get(int face, int px) {
    if (!ready_) return nullptr;
    // Clamped before the key is made, so sizes past either end share one entry: 900 is kept as
    // 512, and 0 as 1.
    px = std::clamp(px, 1, 512);
    auto key = std::make_pair(face, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    FontFile f = fontFile(face);
    TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), px, f.index);
    if (!font) {
      warnOnce(str("font:", face), str("font '", f.path, "' cannot be opened (", TTF_GetError(), ")"));
      // The other family still draws something.
      if (!opening_) {
        // Stops the nested call from trying a further family when the second one cannot be opened
        // either.
        opening_ = true;
        font = get(face != kFaceLatin ? kFaceLatin : kFaceJapanese, px);
        opening_ = false;
      }
    }
    fonts_[key] = font;
    return font;
  }

 private:
  bool ready_ = false;
  bool opening_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

// Measures with the same font cache that draws the text, at a size rounded to whole pixels in the
// same way, so measured and drawn widths agree. Estimates stand in when there is no font.
class SdlMetrics : public TextMetrics {
 public:
  explicit SdlMetrics(Fonts& fonts) : fonts_(fonts) {}
  float width(const std::string& utf8, int face, float size) override {
    int px = static_cast<int>(std::lround(size));
    auto key = std::make_tuple(face, px, utf8);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    // The estimate comes first and is replaced only when the font measures the string, so a
    // failure still returns, and caches, a width.
    float w = fallback_.width(utf8, face, size);
    if (TTF_Font* f = fonts_.get(face, px)) {
      int tw = 0, th = 0;
      if (TTF_SizeUTF8(f, utf8.c_str(), &tw, &th) == 0) w = static_cast<float>(tw);
    }
    if (cache_.size() > kMaxWidthCache) cache_.clear();
    cache_.emplace(std::move(key), w);
    return w;
  }
  float lineHeight(int face, float size) override {
    if (TTF_Font* f = fonts_.get(face, static_cast<int>(std::lround(size))))
      return static_cast<float>(TTF_FontLineSkip(f));
    return fallback_.lineHeight(face, size);
  }

 private:
  Fonts& fonts_;
  EstimatedMetrics fallback_;
  std::map<std::tuple<int, int, std::string>, float> cache_;
};

// Either texture is null when SDL could not make it, and the drawing code checks for that. w and h
// are the sprite's own pixel size, which turns a source given in fractions into pixels.
struct SpriteTextures {
  SDL_Texture* normal = nullptr;
  SDL_Texture* silhouette = nullptr;  // white where the sprite is, for flashes and outlines
  int w = 0, h = 0;
};

}  // namespace

// What belongs to one SDL renderer. window stays null for an offscreen backend, and present and
// setVsync test it for that; the window itself is not owned here. metrics refers to fonts, so
// fonts is declared first and outlives it.
struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // offscreen only
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* world = nullptr;
  SDL_Texture* glow = nullptr;
  Fonts fonts;
  SdlMetrics metrics{fonts};
  std::map<std::string, SpriteTextures, std::less<>> sprites;
  std::map<std::tuple<int, int, std::string>, std::pair<SDL_Texture*, SDL_Point>> texts;

  // Textures belong to the renderer, so they go before it, and an offscreen renderer draws into
  // surface, so that goes last. The null checks matter because a backend whose setup failed part
  // way is also destroyed here.
  ~Impl() {
    for (auto& [k, t] : sprites) {
      if (t.normal) SDL_DestroyTexture(t.normal);
      if (t.silhouette) SDL_DestroyTexture(t.silhouette);
    }
    clearTexts();
    if (glow) SDL_DestroyTexture(glow);
    if (world) SDL_DestroyTexture(world);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  void clearTexts() {
    for (auto& [k, t] : texts)
      if (t.first) SDL_DestroyTexture(t.first);
    texts.clear();
  }

  bool init() {
    // SDL reads this hint when a texture is created, so it is set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Four bytes a pixel in this order whatever the output's format: the software
    // renderer blends into another order with other rounding (a pixel a level apart, an
    // alpha of 254 where it should be opaque).
    world = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, kViewWidth, kViewHeight);
    if (!world) {
      logError("cannot make the world picture: ", SDL_GetError());
      return false;
    }
    // Every pixel of the world picture is opaque (it is cleared opaque, and blending and
    // adding keep that), so it is copied onto the output as it is.
    SDL_SetTextureBlendMode(world, SDL_BLENDMODE_NONE);
    // A missing glow does not fail the setup: lights are then left out when drawing.
    makeGlow();
    return true;
  }

  // Makes a blended texture from w * h pixels, which px must hold. Returns null when SDL fails;
  // otherwise the caller owns the texture.
  SDL_Texture* fromPixels(const std::vector<Rgba>& px, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may be wider than w * 4 bytes.
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, px.data() + static_cast<size_t>(y * w),
                  static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  void makeGlow() {
    std::vector<Rgba> px(static_cast<size_t>(kGlowSize * kGlowSize));
    for (int y = 0; y < kGlowSize; ++y)
      for (int x = 0; x < kGlowSize; ++x) {
        // Pixel centres are mapped to -1..1 across the picture: x = 0 gives about -0.98 and x = 63
        // about 0.98, so the glow is symmetrical.
        float dx = (static_cast<float>(x) + 0.5f) / kGlowSize * 2 - 1;
        float dy = (static_cast<float>(y) + 0.5f) / kGlowSize * 2 - 1;
        // Falls from 1 at the centre to 0 at the edge, and the clamp keeps the corners empty.
        // Squaring softens the rim: halfway out k is 0.5, so the alpha is 0.25, stored as 64.
        float k = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
        px[static_cast<size_t>(y * kGlowSize + x)] = {255, 255, 255, byte(k * k)};
      }
    glow = fromPixels(px, kGlowSize, kGlowSize);
    // Replaces the ordinary blending set by fromPixels, so overlapping lights brighten each other.
    if (glow) SDL_SetTextureBlendMode(glow, SDL_BLENDMODE_ADD);
  }

  // Looks up a sprite's textures, making both on first use. The library returns a picture for
  // unknown names too, so the result is not null, though the textures in it may be. The pointer
  // stays good as more sprites are added, because map entries do not move.
  const SpriteTextures* sprite(const std::string& name) {
    auto it = sprites.find(name);
    if (it != sprites.end()) return &it->second;
    const Sprite& s = SpriteLibrary::get(name);
    SpriteTextures t;
    t.w = s.width;
    t.h = s.height;
    t.normal = fromPixels(s.pixels, s.width, s.height);
    std::vector<Rgba> white(s.pixels.size());
    // White with the sprite's own alpha: tinting multiplies colours, so only a white picture takes
    // on exactly the colour of a flash or outline.
    for (size_t i = 0; i < white.size(); ++i) white[i] = {255, 255, 255, s.pixels[i].a};
    t.silhouette = fromPixels(white, s.width, s.height);
    return &sprites.emplace(name, t).first->second;
  }

  // Renders a string once in white, so one texture serves every colour it is drawn in. Failures
  // are cached as null and not tried again until the cache is emptied.
  std::pair<SDL_Texture*, SDL_Point> text(const std::string& s, int face, int px) {
    auto key = std::make_tuple(face, px, s);
    auto it = texts.find(key);
    if (it != texts.end()) return it->second;
    // This destroys textures returned by earlier calls, so a caller must use its texture before
    // asking for another.
    if (texts.size() >= kMaxTextTextures) clearTexts();
    std::pair<SDL_Texture*, SDL_Point> out{nullptr, {0, 0}};
    if (TTF_Font* f = fonts.get(face, px)) {
      SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
      if (surf) {
        out.first = SDL_CreateTextureFromSurface(renderer, surf);
        out.second = {surf->w, surf->h};
        SDL_FreeSurface(surf);
        if (out.first) SDL_SetTextureBlendMode(out.first, SDL_BLENDMODE_BLEND);
      }
    }
    texts.emplace(std::move(key), out);
    return out;
  }

  // Tint and alpha stay on a texture until set again, and textures are shared between calls, so
  // this goes before each use.
  static void mod(SDL_Texture* t, Color c, float alpha) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(alpha));
  }

  void copy(SDL_Texture* t, int tw, int th, const DrawCall& d, const RectF& dest) {
    // The source is given in fractions of the texture: on one 64 pixels wide, x 0.25 and w 0.5
    // select 32 pixels from column 16. The minimum of 1 keeps a very thin part from rounding to
    // nothing.
    SDL_Rect src{static_cast<int>(std::lround(d.source.x * static_cast<float>(tw))),
                 static_cast<int>(std::lround(d.source.y * static_cast<float>(th))),
                 std::max(1, static_cast<int>(std::lround(d.source.w * static_cast<float>(tw)))),
                 std::max(1, static_cast<int>(std::lround(d.source.h * static_cast<float>(th))))};
    SDL_FRect dst = toSdl(dest);
    int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer, t, &src, &dst, d.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }

  void fill(const RectF& r, Color c, SDL_BlendMode blend = SDL_BLENDMODE_BLEND) {
    SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_FRect f = toSdl(r);
    SDL_RenderFillRectF(renderer, &f);
  }

  // Layers the sprite from back to front: outline, tinted picture, flash, lightning. The last
  // three effects need the silhouette; without it only the picture is drawn.
  void drawSprite(const DrawCall& d) {
    const SpriteTextures* t = sprite(d.sprite);
    if (!t || !t->normal) return;
    const DrawEffects& fx = d.effects;
    // Each layer is multiplied by this, so effects fade along with the sprite: an opaque one with
    // dissolve 0.5 and burn 0.2 has alpha 0.4.
    float alpha = d.color.a * (1.0f - fx.dissolve) * (1.0f - fx.burn);
    if (fx.outline.a > 0 && t->silhouette) {
      mod(t->silhouette, fx.outline, fx.outline.a * alpha);
      // Four copies, each shifted by one pixel, drawn first so that the sprite covers their middle
      // and leaves a rim.
      for (auto [ox, oy] : {std::pair{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}})
        copy(t->silhouette, t->w, t->h, d, {d.dest.x + ox, d.dest.y + oy, d.dest.w, d.dest.h});
    }
    Color c = d.color;
    // Blue fades fastest and red slowest, which shifts the sprite towards ember colours: at burn
    // 0.5 the factors are 0.65, 0.575 and 0.5.
    if (fx.burn > 0) c = {c.r * (1 - 0.7f * fx.burn), c.g * (1 - 0.85f * fx.burn), c.b * (1 - fx.burn), c.a};
    mod(t->normal, c, alpha);
    copy(t->normal, t->w, t->h, d, d.dest);
    if (!t->silhouette) return;
    if (fx.flash.a > 0) {
      mod(t->silhouette, fx.flash, fx.flash.a * alpha);
      copy(t->silhouette, t->w, t->h, d, d.dest);
    }
    if (fx.lightning > 0) {
      // Switches every three frames: frames 0 to 2 are at full strength, 3 to 5 at 0.45, then full
      // again.
      float flicker = (Time::frameCount / 3) % 2 == 0 ? 1.0f : 0.45f;
      SDL_SetTextureBlendMode(t->silhouette, SDL_BLENDMODE_ADD);
      mod(t->silhouette, {0.7f, 0.8f, 1.0f, 1}, fx.lightning * flicker * alpha);
      copy(t->silhouette, t->w, t->h, d, d.dest);
      // The silhouette is shared with outlines and flashes, which need ordinary blending, so
      // adding must not stay switched on.
      SDL_SetTextureBlendMode(t->silhouette, SDL_BLENDMODE_BLEND);
    }
  }

  void drawText(const DrawCall& d) {
    int px = static_cast<int>(std::lround(d.fontSize));
    // Size 0 has to be stopped here, because the font cache would raise it to 1 and draw it.
    if (px <= 0 || d.text.empty()) return;
    auto [tex, size] = text(d.text, d.face, px);
    if (!tex) return;
    mod(tex, d.color, d.color.a);
    // Only the corner comes from the call; the size is the rendered text's own, so glyphs are not
    // stretched.
    SDL_FRect dst{d.dest.x, d.dest.y, static_cast<float>(size.x), static_cast<float>(size.y)};
    SDL_RenderCopyF(renderer, tex, nullptr, &dst);
  }

  void draw(const DrawCall& d) {
    switch (d.kind) {
      case DrawKind::Clear:
        // The call's alpha is ignored: the world picture must stay opaque, as it is copied to the
        // output without blending.
        SDL_SetRenderDrawColor(renderer, byte(d.color.r), byte(d.color.g), byte(d.color.b), 255);
        SDL_RenderClear(renderer);
        break;
      case DrawKind::Sprite: drawSprite(d); break;
      case DrawKind::Rect: fill(d.dest, d.color); break;
      case DrawKind::Text: drawText(d); break;
      case DrawKind::Particle:
        if (!d.sprite.empty())
          drawSprite(d);
        else
          fill(d.dest, d.color);
        break;
      case DrawKind::Light:
        if (glow) {
          mod(glow, d.color, d.color.a);
          SDL_FRect dst = toSdl(d.dest);
          SDL_RenderCopyF(renderer, glow, nullptr, &dst);
        }
        break;
      case DrawKind::Fog: fill(d.dest, d.color); break;
    }
  }

  // Each pass keeps the list's order, but a screen call lands above the world even when it stands
  // earlier in the list.
  void drawFrame(const DrawList& frame) {
    SDL_SetRenderTarget(renderer, world);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const DrawCall& d : frame.calls)
      if (d.space == DrawSpace::World) draw(d);
    // Back to the output: the world picture cannot be read while it is the target. The black clear
    // that follows is what shows around the viewport.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_FRect vp = toSdl(frame.viewport);
    SDL_RenderCopyF(renderer, world, nullptr, &vp);
    for (const DrawCall& d : frame.calls)
      if (d.space == DrawSpace::Screen) draw(d);
  }
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because the header only declares it and unique_ptr must be
// able to delete it.
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::forWindow(SDL_Window* window, bool vsync) {
  auto impl = std::make_unique<Impl>();
  impl->window = window;
  // Target textures are required because the world view is drawn into one.
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  impl->renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
  // Second try without acceleration, so a machine with no usable graphics driver can still draw.
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    logError("cannot make a renderer for the window: ", SDL_GetError());
    return nullptr;
  }
  if (!impl->init()) return nullptr;
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

std::unique_ptr<SdlBackend> SdlBackend::offscreen(int width, int height) {
  auto impl = std::make_unique<Impl>();
  // At least 1 x 1, so a zero or negative size still gives a picture.
  impl->surface =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (!impl->surface) {
    logError("cannot make an offscreen picture: ", SDL_GetError());
    return nullptr;
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) {
    logError("cannot make the software renderer: ", SDL_GetError());
    return nullptr;
  }
  if (!impl->init()) return nullptr;
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

void SdlBackend::screenSize(int& w, int& h) {
  // Reports 0 x 0 when no drawing size is set, and then the output's own size is used. If that
  // fails too, 1280 x 720 keeps callers from getting an empty screen.
  SDL_RenderGetLogicalSize(impl_->renderer, &w, &h);
  if (w > 0 && h > 0) return;
  if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = 1280;
    h = 720;
  }
}

TextMetrics& SdlBackend::metrics() { return impl_->metrics; }

void SdlBackend::present(const DrawList& frame) {
  // An offscreen picture is only ever read by capture(), which draws the frame it is
  // given: drawing each frame here would show nobody anything.
  if (!impl_->window) return;
  impl_->drawFrame(frame);
  SDL_RenderPresent(impl_->renderer);
}

bool SdlBackend::capture(const DrawList& frame, std::vector<std::uint8_t>& rgba, int& w, int& h) {
  impl_->drawFrame(frame);
  // The whole output, as shown: a scaled-up drawing size is read at the output's size.
  int logicalW = 0, logicalH = 0;
  SDL_RenderGetLogicalSize(impl_->renderer, &logicalW, &logicalH);
  // Switched off before screenSize, which would otherwise report the drawing size and make the
  // buffer too small for the whole output.
  if (logicalW > 0) SDL_RenderSetLogicalSize(impl_->renderer, 0, 0);
  screenSize(w, h);
  // Sized and zeroed before reading, four bytes a pixel: 1280 x 720 takes 3,686,400 bytes.
  rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  const bool read = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
  if (!read) logError("cannot read the frame back: ", SDL_GetError());
  // Put back whether or not the read worked, so later frames keep their drawing size.
  if (logicalW > 0) SDL_RenderSetLogicalSize(impl_->renderer, logicalW, logicalH);
  return read;
}

void SdlBackend::setVsync(bool on) {
  if (impl_->window) SDL_RenderSetVSync(impl_->renderer, on ? 1 : 0);
}

void SdlBackend::setResolution(int width, int height) {
  // Both zero is the request to stop scaling; a single zero, such as 640 x 0, is refused along
  // with negative sizes.
  if (width < 0 || height < 0 || (width == 0) != (height == 0)) {
    logWarning("drawing size ", width, "x", height, " ignored");
    return;
  }
  if (SDL_RenderSetLogicalSize(impl_->renderer, width, height) != 0)
    logError("cannot draw at ", width, "x", height, ": ", SDL_GetError());
}

}  // namespace eng::render
