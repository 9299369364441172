/*
 * Draws named sprites with colour, mirroring and effects, and offers a quick test of whether a
 * sprite can be in a camera's view. The quick test uses a world box cached until the pose or
 * sprite changes, and it errs towards keeping the sprite. Drawing leaves the exact decision to
 * placeSprite, fills a DrawCall and lets the enabled effects on the same object adjust its values
 * before it is pushed.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/time/runtime.h"

namespace eng::render {

ENG_REFLECT(SpriteRenderer) {
  r.field("sprite", &SpriteRenderer::sprite);
  r.field("color", &SpriteRenderer::color);
  r.field("flipX", &SpriteRenderer::flipX);
  r.field("flipY", &SpriteRenderer::flipY);
  reflectRenderer(r);
}

ENG_REFLECT(SpriteFlash) {
  r.field("flashColor", &SpriteFlash::flashColor);
  r.field("flashAmount", &SpriteFlash::flashAmount);
}
ENG_REFLECT(SpriteBurn) { r.field("burnAmount", &SpriteBurn::burnAmount); }
ENG_REFLECT(SpriteDissolve) { r.field("dissolveAmount", &SpriteDissolve::dissolveAmount); }
ENG_REFLECT(SpriteLightning) { r.field("intensity", &SpriteLightning::intensity); }
ENG_REFLECT(SpriteOutline) { r.field("outlineColor", &SpriteOutline::outlineColor); }

Color drawableColor(Color c) {
  auto f = [](float v) { return std::min(std::max(v, 0.0f), 1.0f); };
  return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

Vec2 SpriteRenderer::spriteSize() const {
  const Sprite* s = drawn_.get(sprite);
  return s ? s->worldSize() : Vec2{};
}

bool SpriteRenderer::showsIn(const Camera& cam) const {
  const Sprite* s = drawn_.get(sprite);
  if (!s) return false;
  // boxSprite_ starts null, so the first call that finds a sprite builds the box.
  if (poseChanged_ || s != boxSprite_) {
    const Transform& t = transform();
    const Vec3 at = t.position();
    const Vec3 scale = t.lossyScale();
    const Vec2 size = s->worldSize();
    // Absolute scales keep the box the right way round when mirrored: with a centred pivot, a
    // sprite 2 units wide at x = 10 spans 9 to 11 at scale -1 too.
    const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    boxMin_ = {at.x - s->pivot.x * w, at.y - s->pivot.y * h};
    boxMax_ = {boxMin_.x + w, boxMin_.y + h};
    boxSprite_ = s;
    poseChanged_ = false;
  }
  // The view with the margin placeSprite allows, and some more for rounding: what
  // this leaves out placeSprite would leave out too (it makes the exact test).
  const Vec3 c = cam.transform().position();
  const float ppu = pixelsPerUnit(cam);
  const float reach = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(boxMin_.x), std::fabs(boxMin_.y),
                                std::fabs(boxMax_.x), std::fabs(boxMax_.y)});
  // The last term grows with the coordinates, as float rounding does: at a reach of 999 units it
  // adds 0.1 unit.
  const float pad = (kCullMarginPixels + 4.0f) / ppu + 1e-4f * (1.0f + reach);
  const float halfW = 0.5f * kViewWidth / ppu + pad, halfH = 0.5f * kViewHeight / ppu + pad;
  const bool apart = boxMax_.x < c.x - halfW || boxMin_.x > c.x + halfW || boxMax_.y < c.y - halfH ||
                     boxMin_.y > c.y + halfH;
  return !apart;  // a NaN anywhere keeps it, for the exact test to decide
}

void SpriteRenderer::draw(const WorldItem& item, DrawContext& ctx) const {
  const Sprite* s = drawn_.get(sprite);
  if (!s) return;
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  DrawCall d;
  if (!placeSprite(*s, t.position(), {scale.x, scale.y}, t.eulerAngles().z, item, ctx, d)) return;
  d.object = gameObject().name;
  d.color = drawableColor(color);
  // A set flag and a negative scale cancel out: flipX with scale.x = -1 draws unmirrored.
  d.flipX = flipX != (scale.x < 0);
  d.flipY = flipY != (scale.y < 0);
  // Effects apply in component order, which decides whose colour is left when two flashes or two
  // outlines are present.
  for (const auto& comp : gameObject().components()) {
    if (comp.get() == this) continue;
    if (auto* fx = componentCast<SpriteEffect>(comp.get()); fx && fx->enabled()) fx->apply(d.effects);
  }
  ctx.push(std::move(d));
}

void SpriteFlash::apply(DrawEffects& fx) const {
  Color c = drawableColor(flashColor);
  // The largest amount wins but the last colour stays. The alpha of flashColor is dropped, as that
  // slot carries the amount.
  fx.flash = {c.r, c.g, c.b, std::max(fx.flash.a, flashAmount.value())};
}
// Taking the maximum makes burns of 0.3 and 0.6 draw as 0.6, in either order.
void SpriteBurn::apply(DrawEffects& fx) const { fx.burn = std::max(fx.burn, burnAmount.value()); }
void SpriteDissolve::apply(DrawEffects& fx) const { fx.dissolve = std::max(fx.dissolve, dissolveAmount.value()); }
void SpriteLightning::apply(DrawEffects& fx) const { fx.lightning = std::max(fx.lightning, intensity.value()); }
void SpriteOutline::apply(DrawEffects& fx) const { fx.outline = drawableColor(outlineColor); }

}  // namespace eng::render
