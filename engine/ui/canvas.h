#pragma once
// The user interface's visual parts: canvases, groups, elements with a size,
// images, text labels and layout groups.
//
// Positions: an element sits at its object's position, measured from its canvas's
// object, in canvas units (y up); `size` is in canvas units too, `pivot` says which
// point of the rectangle the position is (0,0 bottom left, 1,1 top right). A
// screen canvas maps its reference resolution onto the screen (the world view's
// rectangle), keeping its shape; a world canvas, or an element under no canvas,
// is drawn in the world with its objects' scale (a world label of size 100 under a
// canvas scaled 0.01 is one unit wide).
#include <string>

#include "engine/behaviour/clamped.h"
#include "engine/behaviour/reflect.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/render/text.h"

namespace eng::ui {

enum class RenderMode : int { ScreenSpace = 0, WorldSpace = 1 };

class Canvas : public Component {
  ENG_TYPE(Canvas)
 public:
  RenderMode renderMode = RenderMode::ScreenSpace;
  Vec2 referenceResolution{1280, 720};
  // Screen canvases draw by this order (then creation); world canvases sort with
  // the sprites by their layer and order.
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  void onEnable() override;
  void onDisable() override;
};

// Multiplies the alpha of everything below it; can make what is below it not
// interactable or not hit by the pointer.
class CanvasGroup : public Component {
  ENG_TYPE(CanvasGroup)
 public:
  Clamped01 alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// A rectangle of the interface. Area is an element that draws nothing.
class Element : public Component {
 public:
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  void onEnable() override;
  void onDisable() override;
  // The size before layout groups change it, or after: what a layout group wants.
  virtual Vec2 preferredSize() const { return size; }
};

class Area : public Element {
  ENG_TYPE(Area)
};

// An element that draws: images and text.
class Graphic : public Element {
 public:
  Color color{1, 1, 1, 1};  // components as stored, any range; drawing clamps them
  // Whether the pointer (touch, mouse) can hit it.
  bool raycastTarget = true;
};

enum class ImageType : int { Simple = 0, Filled = 1 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1 };

class Image : public Graphic {
  ENG_TYPE(Image)
 public:
  std::string sprite;  // by name (sprite_library.h); empty draws a plain rectangle
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: fills from the left (bottom), 1: from the right (top)
  // How much of a filled image shows; always within [0, 1].
  Clamped01 fillAmount = 1.0f;
};

// 0 upper left, 1 upper centre, 2 upper right, 3-5 middle, 6-8 lower.
enum class TextAnchor : int {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
  ENG_TYPE(Text)
 public:
  std::string text;
  float fontSize = 24;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;  // colour tags <#RRGGBB>...</color> (text.h)
  bool wrap = true;      // break lines to stay within the width

  Text() { raycastTarget = false; }
  // The text without its tags.
  std::string plain() const;
  // One line's width (the longest line) and the height of all lines.
  Vec2 preferredSize() const override;

  // The laid-out runs at a pixel size (cached while nothing changes).
  const render::TextLayout& layout(float pixelSize, float wrapWidth, render::TextMetrics& metrics) const;

 private:
  mutable render::TextLayout cache_;
  mutable std::string cacheText_, cacheLanguage_;
  mutable float cacheSize_ = -1, cacheWrap_ = -1;
  mutable Color cacheColor_;
  mutable bool cacheRich_ = false;
  mutable render::TextMetrics* cacheMetrics_ = nullptr;
};

// Places its active children with an element one after another, and can set their
// sizes. The group's rectangle is that of the element on its own object.
class LayoutGroup : public Component {
 public:
  float spacing = 0;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void onEnable() override;
  void onDisable() override;
  // Places the children now (the interface does it every frame before drawing).
  void arrange();

 protected:
  virtual bool vertical() const = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
  ENG_TYPE(HorizontalLayoutGroup)
 protected:
  bool vertical() const override { return false; }
};

class VerticalLayoutGroup : public LayoutGroup {
  ENG_TYPE(VerticalLayoutGroup)
 protected:
  bool vertical() const override { return true; }
};

// The first element on an object, or none.
Element* elementOf(const GameObject& go);
// The canvas an object is drawn on: the nearest one above it (itself included).
Canvas* canvasOf(const GameObject& go);

}  // namespace eng::ui
