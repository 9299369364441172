#pragma once
// Sprite renderers and the sprite effects that scene data puts beside them.
#include <string>

#include "engine/anim/sprite_target.h"
#include "engine/behaviour/clamped.h"
#include "engine/behaviour/reflect.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"

namespace eng::render {

// Draws one sprite by name at its object's position, rotation and scale. A
// negative x scale mirrors it (facing), as flipX does. An animator on the same
// object sets the sprite its clip's frames name.
class SpriteRenderer : public Renderer, public AnimatedSpriteTarget {
  ENG_TYPE(SpriteRenderer)
 public:
  // "sheet/frame" or a loose name (sprite_library.h); empty draws nothing.
  std::string sprite;
  Color color;  // components as stored, any range; drawing clamps them to [0, 1]
  bool flipX = false;
  bool flipY = false;

  // The sprite's size in world units, before the object's scale.
  Vec2 spriteSize() const;
  void setAnimatedSprite(const std::string& spriteName) override { sprite = spriteName; }
  bool hasContent() const override { return !sprite.empty(); }
  void draw(const WorldItem& item, DrawContext& ctx) const override;
  bool showsIn(const Camera& cam) const override;

 private:
  SpriteByName drawn_;
  // The sprite's box in the world, for the view test, kept until it moves or the
  // sprite changes.
  mutable const Sprite* boxSprite_ = nullptr;
  mutable Vec2 boxMin_, boxMax_;
};

// Sprite effects: each acts on the sprite renderer of its own object while it is
// enabled; its values are kept as set and drawn simply.
class SpriteEffect : public Component {
 public:
  // Adds what this effect does to the values drawn.
  virtual void apply(DrawEffects& fx) const = 0;
};

// Colour flash: tints the sprite towards `flashColor` by `flashAmount`.
class SpriteFlash : public SpriteEffect {
  ENG_TYPE(SpriteFlash)
 public:
  Color flashColor{1, 1, 1, 1};
  Clamped01 flashAmount = 1.0f;
  void apply(DrawEffects& fx) const override;
};

// Burn: 0 fully visible, 1 burnt away.
class SpriteBurn : public SpriteEffect {
  ENG_TYPE(SpriteBurn)
 public:
  Clamped01 burnAmount = 0.0f;
  void apply(DrawEffects& fx) const override;
};

// Dissolve: 0 fully visible, 1 gone.
class SpriteDissolve : public SpriteEffect {
  ENG_TYPE(SpriteDissolve)
 public:
  Clamped01 dissolveAmount = 0.0f;
  void apply(DrawEffects& fx) const override;
};

// Lightning flickering over the sprite.
class SpriteLightning : public SpriteEffect {
  ENG_TYPE(SpriteLightning)
 public:
  Clamped01 intensity = 1.0f;
  void apply(DrawEffects& fx) const override;
};

// An outline of one colour around the sprite (a colour of 0..255 components reads
// as the same colour, clamped).
class SpriteOutline : public SpriteEffect {
  ENG_TYPE(SpriteOutline)
 public:
  Color outlineColor{1, 1, 1, 1};
  void apply(DrawEffects& fx) const override;
};

// Clamps each component of a colour to [0, 1] for drawing.
Color drawableColor(Color c);

}  // namespace eng::render
