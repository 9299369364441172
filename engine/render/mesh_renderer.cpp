/*
 * Turns a quad into one draw call for the current camera: size and scale give a pixel rectangle,
 * which is dropped when out of view, then coloured, flipped and turned.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

namespace eng::render {

ENG_REFLECT(MeshRenderer) {
  r.field("sprite", &MeshRenderer::sprite);
  r.field("color", &MeshRenderer::color);
  r.field("size", &MeshRenderer::size);
  reflectRenderer(r);
}

void MeshRenderer::draw(const WorldItem& item, DrawContext& ctx) const {
  const Camera& cam = *ctx.camera;
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  const float ppu = pixelsPerUnit(cam);
  // The size uses the scale's magnitude; a negative scale mirrors the quad through flipX and flipY
  // below.
  const float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
  const Vec2 c = cam.worldToView(t.position());
  DrawCall d;
  d.dest = {c.x - w / 2, c.y - h / 2, w, h};
  if (!inView(d.dest)) return;
  const Sprite* s = sprite.empty() ? nullptr : drawn_.get(sprite);
  // A sprite name that finds nothing falls back to a filled rectangle.
  d.kind = s ? DrawKind::Sprite : DrawKind::Rect;
  if (s) d.sprite = s->name;
  d.object = gameObject().name;
  d.color = drawableColor(color);
  d.flipX = scale.x < 0;
  d.flipY = scale.y < 0;
  const float angle = t.eulerAngles().z;
  // Flips the turning direction for the y-down screen: 30 becomes 330. Zero stays 0 instead of
  // becoming 360.
  d.angle = angle == 0 ? 0 : 360.0f - angle;
  d.layer = item.layer;
  d.order = item.order;
  d.z = item.z;
  ctx.push(std::move(d));
}

}  // namespace eng::render
