#pragma once
// The base of everything drawn in the world view: sprite renderers, armatures,
// particle systems and mesh renderers.
//
// A renderer is drawn while it is enabled on an active object and has something
// to show. Its sorting layer and order (then farther z first, then creation order)
// place it among the others (render_system.h). Game code that switches "the
// renderer" of an object, its layer, order or material, takes it by the base:
//
//   if (auto* r = go->getComponent<eng::render::Renderer>()) r->setEnabled(false);
//
// Each kind declares the base's scene fields ("sortingLayerName", "sortingOrder",
// "material") with its own.
#include <string>

#include "engine/behaviour/reflect.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"

namespace eng::render {

struct Sprite;
class Camera;

class Renderer : public Component {
  ENG_TYPE(Renderer)
 public:
  // The name is kept as written; a name that is no layer draws on "Default".
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  Material material;

  // Whether there is anything to draw now; asked for every renderer every frame.
  virtual bool hasContent() const = 0;
  // Draws into the world view of ctx.camera; `item` holds the sorting that placed it.
  virtual void draw(const WorldItem& item, DrawContext& ctx) const = 0;
  // False when draw would put nothing in that camera's view (kinds that can tell
  // cheaply say so, and are then left out before the sorting).
  virtual bool showsIn(const Camera& cam) const {
    (void)cam;
    return true;
  }

  // Kinds that override these call them.
  void onEnable() override;
  void onDisable() override;
  void onLayerChanged() override;
  void onTransformChanged() override;

  // The drawing rank of sortingLayerName (sorting_layers.h), worked out again only
  // when the name or the list of layers changes.
  int sortingRank() const;

 protected:
  Renderer();
  // Whether the object moved, turned or scaled since a kind last cleared this.
  mutable bool poseChanged_ = true;
  template <class T>
  static void reflectRenderer(Reflector<T>& r) {
    r.field("sortingLayerName", &Renderer::sortingLayerName);
    r.field("sortingOrder", &Renderer::sortingOrder);
    r.field("material", &Renderer::material);
  }

 private:
  friend class RenderSystem;
  int layer_ = 0;  // the object's, kept while drawn
  size_t renderIndex_ = 0;
  mutable std::string rankedName_;
  mutable int rank_ = 0;
  mutable unsigned long long rankedList_ = 0;  // the layer list's generation; 0 before any
};

// Items this far outside the view (pixels of the world view) are not drawn.
inline constexpr float kCullMarginPixels = 64.0f;

// World-view pixels per world unit of a camera.
float pixelsPerUnit(const Camera& cam);
// Whether a rectangle of the world view is near enough to the view to be drawn.
bool inView(const RectF& r);

// Where a sprite lands in the world view of a camera; false when it has no size or
// falls outside the view (the test placeSprite makes).
bool spriteRect(const Sprite& s, Vec3 at, Vec2 scale, const Camera& cam, RectF& dest);

// A sprite placed in the world view: the call with its rectangle, angle and
// sorting filled in, or false when it falls outside the view. `at` is the world
// position of the sprite's pivot, `scale` its world scale (a negative x mirrors
// it) and `degrees` its turn counter-clockwise.
bool placeSprite(const Sprite& s, Vec3 at, Vec2 scale, float degrees, const WorldItem& item,
                 const DrawContext& ctx, DrawCall& out);

}  // namespace eng::render
