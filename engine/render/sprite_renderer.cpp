#include "engine/render/sprite_renderer.h"

#include <algorithm>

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
  const Sprite* s = SpriteLibrary::find(sprite);
  return s ? s->worldSize() : Vec2{};
}

void SpriteRenderer::draw(const WorldItem& item, DrawContext& ctx) const {
  const Sprite* s = SpriteLibrary::find(sprite);
  if (!s) return;
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  DrawCall d;
  if (!placeSprite(*s, t.position(), {scale.x, scale.y}, t.eulerAngles().z, item, ctx, d)) return;
  d.object = gameObject().name;
  d.color = drawableColor(color);
  d.flipX = flipX != (scale.x < 0);
  d.flipY = flipY != (scale.y < 0);
  for (const auto& comp : gameObject().components()) {
    if (comp.get() == this) continue;
    if (auto* fx = dynamic_cast<const SpriteEffect*>(comp.get()); fx && fx->enabled()) fx->apply(d.effects);
  }
  ctx.push(std::move(d));
}

void SpriteFlash::apply(DrawEffects& fx) const {
  Color c = drawableColor(flashColor);
  fx.flash = {c.r, c.g, c.b, std::max(fx.flash.a, flashAmount.value())};
}
void SpriteBurn::apply(DrawEffects& fx) const { fx.burn = std::max(fx.burn, burnAmount.value()); }
void SpriteDissolve::apply(DrawEffects& fx) const { fx.dissolve = std::max(fx.dissolve, dissolveAmount.value()); }
void SpriteLightning::apply(DrawEffects& fx) const { fx.lightning = std::max(fx.lightning, intensity.value()); }
void SpriteOutline::apply(DrawEffects& fx) const { fx.outline = drawableColor(outlineColor); }

}  // namespace eng::render
