/*
 * Keeps the drawing state of renderer components current and works out where sprites land in the
 * world view. A component joins the render system when enabled and leaves it when disabled. For a
 * sprite, placeSprite calls spriteRect, which scales by pixelsPerUnit and ends with the inView
 * test; angle and sorting are filled in only for a sprite that passes.
 */
#include "engine/render/renderer.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_library.h"

namespace eng::render {

ENG_REFLECT(Renderer) { reflectRenderer(r); }

Renderer::Renderer() { wantsTransformEvents_ = true; }

void Renderer::onEnable() {
  layer_ = gameObject().layer();
  poseChanged_ = true;
  gameObject().runtime().system<RenderSystem>().add(this);
}

void Renderer::onLayerChanged() { layer_ = gameObject().layer(); }
void Renderer::onTransformChanged() { poseChanged_ = true; }
void Renderer::onDisable() { gameObject().runtime().system<RenderSystem>().remove(this); }

int Renderer::sortingRank() const {
  // rankedList_ starts at 0 and the list's generation at 1, so the first call looks the rank up.
  if (rankedList_ != SortingLayers::generation() || rankedName_ != sortingLayerName) {
    rank_ = SortingLayers::rank(sortingLayerName);
    rankedName_ = sortingLayerName;
    rankedList_ = SortingLayers::generation();
  }
  return rank_;
}

float pixelsPerUnit(const Camera& cam) { return static_cast<float>(kViewHeight) / cam.viewHeight(); }

bool inView(const RectF& r) {
  return r.x + r.w > -kCullMarginPixels && r.y + r.h > -kCullMarginPixels && r.x < kViewWidth + kCullMarginPixels &&
         r.y < kViewHeight + kCullMarginPixels;
}

bool spriteRect(const Sprite& s, Vec3 at, Vec2 scale, const Camera& cam, RectF& dest) {
  const float ppu = pixelsPerUnit(cam);
  const Vec2 size = s.worldSize();
  // Only the size counts here: a scale of -2 measures like 2, so mirroring never gives a negative
  // rectangle.
  const float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
  if (w <= 0 || h <= 0) return false;
  const Vec2 c = cam.worldToView(at);
  // View y runs down while the pivot's y runs up: a pivot.y of 0.25 with h 40 puts the top edge 30
  // pixels above c.
  dest = {c.x - s.pivot.x * w, c.y - (1.0f - s.pivot.y) * h, w, h};
  return inView(dest);
}

bool placeSprite(const Sprite& s, Vec3 at, Vec2 scale, float degrees, const WorldItem& item,
                 const DrawContext& ctx, DrawCall& d) {
  if (!spriteRect(s, at, scale, *ctx.camera, d.dest)) return false;
  d.kind = DrawKind::Sprite;
  d.sprite = s.name;
  // Counter-clockwise in the world is clockwise on screen.
  float a = degrees;
  if (a <= -360.0f || a >= 360.0f) a = std::fmod(a, 360.0f);
  // Keeps the angle from 0 up to 360: 30 becomes 330, -30 becomes 30, and 390 is first reduced to
  // 30.
  d.angle = a == 0 ? 0 : (a > 0 ? 360.0f - a : -a);
  d.layer = item.layer;
  d.order = item.order;
  d.z = item.z;
  return true;
}

}  // namespace eng::render
