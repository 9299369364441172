#include "engine/render/renderer.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_library.h"

namespace eng::render {
namespace {
// Items this far outside the view are not drawn (pixels of the world view).
constexpr float kCullMargin = 64.0f;
}  // namespace

ENG_REFLECT(Renderer) { reflectRenderer(r); }

void Renderer::onEnable() { gameObject().runtime().system<RenderSystem>().add(this); }
void Renderer::onDisable() { gameObject().runtime().system<RenderSystem>().remove(this); }

float pixelsPerUnit(const Camera& cam) { return static_cast<float>(kViewHeight) / cam.viewHeight(); }

bool inView(const RectF& r) {
  return r.x + r.w > -kCullMargin && r.y + r.h > -kCullMargin && r.x < kViewWidth + kCullMargin &&
         r.y < kViewHeight + kCullMargin;
}

bool placeSprite(const Sprite& s, Vec3 at, Vec2 scale, float degrees, const WorldItem& item,
                 const DrawContext& ctx, DrawCall& d) {
  const Camera& cam = *ctx.camera;
  const float ppu = pixelsPerUnit(cam);
  const Vec2 size = s.worldSize();
  const float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
  if (w <= 0 || h <= 0) return false;
  const Vec2 c = cam.worldToView(at);
  d.dest = {c.x - s.pivot.x * w, c.y - (1.0f - s.pivot.y) * h, w, h};
  if (!inView(d.dest)) return false;
  d.kind = DrawKind::Sprite;
  d.sprite = s.name;
  // Counter-clockwise in the world is clockwise on screen.
  float a = degrees;
  if (a <= -360.0f || a >= 360.0f) a = std::fmod(a, 360.0f);
  d.angle = a == 0 ? 0 : (a > 0 ? 360.0f - a : -a);
  d.layer = item.layer;
  d.order = item.order;
  d.z = item.z;
  return true;
}

}  // namespace eng::render
