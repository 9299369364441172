#pragma once
// A mesh renderer: a flat quad of `size` world units centred on its object, scaled
// and turned with it, showing `sprite` stretched over it (tinted by `color`) or,
// without a sprite, filled with `color`. The tile layers and planes of a room draw
// with it; like every renderer (renderer.h) it is switched, sorted and given a
// material through the renderer base.
#include <string>

#include "engine/behaviour/reflect.h"
#include "engine/object/math.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"

namespace eng::render {

class MeshRenderer : public Renderer {
  ENG_TYPE(MeshRenderer)
 public:
  std::string sprite;  // empty: a plain quad of `color`
  Color color;
  Vec2 size{1, 1};  // world units, before the object's scale

  bool hasContent() const override { return size.x > 0 && size.y > 0 && color.a > 0; }
  void draw(const WorldItem& item, DrawContext& ctx) const override;

 private:
  SpriteByName drawn_;
};

}  // namespace eng::render
