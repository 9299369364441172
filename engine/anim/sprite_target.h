#pragma once
// The hook between animation and drawing: a component that shows sprites by name (the
// sprite renderer) implements this, and animators on its object call it at every step
// with the sprite their clip's frame names. It is called during the animation step,
// after update and before late update, so that skins may swap the sprite by name in
// late update, before drawing. The animator also keeps the name in currentSprite.
#include <string>

namespace eng {

class AnimatedSpriteTarget {
 public:
  virtual ~AnimatedSpriteTarget() = default;
  virtual void setAnimatedSprite(const std::string& spriteName) = 0;
};

}  // namespace eng
