/*
 * Lists the reflected fields of the UI components, registers canvases, elements and layout groups
 * with the runtime's UISystem while they are enabled, and computes text and group layout. Text
 * keeps its last laid-out result and reuses it while the inputs match. A layout group reads its
 * children's preferred or current sizes, then writes sizes and local positions back to them. One
 * routine serves rows and columns by working in a main and a cross axis, with vertical() choosing
 * which is which.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

ENG_REFLECT(Canvas) {
  r.field("renderMode", &Canvas::renderMode);
  r.field("referenceResolution", &Canvas::referenceResolution);
  r.field("sortingOrder", &Canvas::sortingOrder);
  r.field("sortingLayerName", &Canvas::sortingLayerName);
}

ENG_REFLECT(CanvasGroup) {
  r.field("alpha", &CanvasGroup::alpha);
  r.field("interactable", &CanvasGroup::interactable);
  r.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  r.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

ENG_REFLECT(Area) {
  r.field("size", &Area::size);
  r.field("pivot", &Area::pivot);
}

ENG_REFLECT(Image) {
  r.field("size", &Image::size);
  r.field("pivot", &Image::pivot);
  r.field("color", &Image::color);
  r.field("raycastTarget", &Image::raycastTarget);
  r.field("sprite", &Image::sprite);
  r.field("imageType", &Image::imageType);
  r.field("fillMethod", &Image::fillMethod);
  r.field("fillOrigin", &Image::fillOrigin);
  r.field("fillAmount", &Image::fillAmount);
}

ENG_REFLECT(Text) {
  r.field("size", &Text::size);
  r.field("pivot", &Text::pivot);
  r.field("color", &Text::color);
  r.field("raycastTarget", &Text::raycastTarget);
  r.field("text", &Text::text);
  r.field("fontSize", &Text::fontSize);
  r.field("alignment", &Text::alignment);
  r.field("richText", &Text::richText);
  r.field("wrap", &Text::wrap);
}

// One field list for both group classes, so a field added here is reflected for each of them.
template <class G>
static void reflectLayout(Reflector<G>& r) {
  r.field("spacing", &G::spacing);
  r.field("paddingLeft", &G::paddingLeft);
  r.field("paddingRight", &G::paddingRight);
  r.field("paddingTop", &G::paddingTop);
  r.field("paddingBottom", &G::paddingBottom);
  r.field("childAlignment", &G::childAlignment);
  r.field("childControlWidth", &G::childControlWidth);
  r.field("childControlHeight", &G::childControlHeight);
  r.field("childForceExpandWidth", &G::childForceExpandWidth);
  r.field("childForceExpandHeight", &G::childForceExpandHeight);
}

ENG_REFLECT(HorizontalLayoutGroup) { reflectLayout(r); }
ENG_REFLECT(VerticalLayoutGroup) { reflectLayout(r); }

// The add and remove calls pair up: removal of a switched-on component runs onDisable before it is
// freed, so the system is told while the pointer is still valid.
void Canvas::onEnable() { gameObject().runtime().system<UISystem>().add(this); }
void Canvas::onDisable() { gameObject().runtime().system<UISystem>().remove(this); }
void Element::onEnable() { gameObject().runtime().system<UISystem>().add(this); }
void Element::onDisable() { gameObject().runtime().system<UISystem>().remove(this); }
void LayoutGroup::onEnable() { gameObject().runtime().system<UISystem>().add(this); }
void LayoutGroup::onDisable() { gameObject().runtime().system<UISystem>().remove(this); }

Element* elementOf(const GameObject& go) { return go.getComponent<Element>(); }

// Searches from the object itself upwards; a disabled canvas is passed over and the search goes on
// to its ancestors.
Canvas* canvasOf(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->parent())
    if (Canvas* c = g->getComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

// ---- text ----

std::string Text::plain() const { return richText ? render::plainText(text) : text; }

// Returns a reference to the single cached layout, so a later call with other arguments overwrites
// what an earlier caller still holds.
const render::TextLayout& Text::layout(float pixelSize, float wrapWidth, render::TextMetrics& metrics) const {
  // Every input of the layout is part of the key, including the text language; metrics are
  // compared by address only.
  if (cacheSize_ != pixelSize || cacheWrap_ != wrapWidth || cacheText_ != text || cacheColor_ != color ||
      cacheRich_ != richText || cacheMetrics_ != &metrics || cacheLanguage_ != render::textLanguage()) {
    std::vector<render::TextRun> runs =
        richText ? render::parseRichText(text, color) : std::vector<render::TextRun>{{text, color}};
    cache_ = render::layoutText(runs, pixelSize, wrapWidth, metrics);
    cacheSize_ = pixelSize;
    cacheWrap_ = wrapWidth;
    cacheText_ = text;
    cacheColor_ = color;
    cacheRich_ = richText;
    cacheMetrics_ = &metrics;
    cacheLanguage_ = render::textLanguage();
  }
  return cache_;
}

// Measures at the unscaled font size with wrap width 0, through the same one-entry cache as any
// other layout call.
Vec2 Text::preferredSize() const {
  auto& metrics = gameObject().runtime().system<render::RenderSystem>().backend().metrics();
  const render::TextLayout& l = layout(fontSize, 0, metrics);
  return {l.width(), l.height()};
}

// ---- layout groups ----

namespace {
float alignFraction(TextAnchor a, bool verticalAxis) {
  int i = static_cast<int>(a);
  int k = verticalAxis ? i / 3 : i % 3;  // 0 start (left / top), 1 middle, 2 end
  return static_cast<float>(k) * 0.5f;
}
}  // namespace

void LayoutGroup::arrange() {
  Element* box = elementOf(gameObject());
  if (!box) return;
  struct Child {
    GameObject* go;
    Element* e;
    Vec2 size;  // with its own local scale
  };
  std::vector<Child> kids;
  for (GameObject* ch : gameObject().children()) {
    // Inactive children and those without an element take no cell and no spacing.
    if (!ch->activeSelf()) continue;
    Element* e = elementOf(*ch);
    if (!e) continue;
    Vec3 ls = ch->transform().localScale();
    kids.push_back({ch, e, {e->size.x * std::fabs(ls.x), e->size.y * std::fabs(ls.y)}});
  }
  // Also keeps size() - 1 below from wrapping round, as it is unsigned.
  if (kids.empty()) return;
  const bool vert = vertical();
  const float innerW = box->size.x - paddingLeft - paddingRight;
  const float innerH = box->size.y - paddingTop - paddingBottom;
  const float mainSpace = vert ? innerH : innerW;
  const float crossSpace = vert ? innerW : innerH;
  const bool controlMain = vert ? childControlHeight : childControlWidth;
  const bool controlCross = vert ? childControlWidth : childControlHeight;
  const bool expandMain = vert ? childForceExpandHeight : childForceExpandWidth;
  const bool expandCross = vert ? childForceExpandWidth : childForceExpandHeight;

  std::vector<float> mainSize(kids.size()), cell(kids.size());
  float total = spacing * static_cast<float>(kids.size() - 1);
  for (size_t i = 0; i < kids.size(); ++i) {
    Vec2 pref = kids[i].e->preferredSize();
    mainSize[i] = controlMain ? (vert ? pref.y : pref.x) : (vert ? kids[i].size.y : kids[i].size.x);
    total += mainSize[i];
  }
  // Spare room is shared equally: with 200 of space, children of 40 and 60 and spacing 10, total
  // is 110, extra is 45 and the cells are 85 and 105. Children that overflow are not shrunk, since
  // extra stops at 0.
  float extra = expandMain ? std::max(0.0f, mainSpace - total) / static_cast<float>(kids.size()) : 0.0f;
  float used = total + extra * static_cast<float>(kids.size());
  for (size_t i = 0; i < kids.size(); ++i) {
    cell[i] = mainSize[i] + extra;
    // A controlled child fills its cell; otherwise it keeps its size and is aligned within the
    // cell.
    if (controlMain) mainSize[i] = cell[i];
  }
  // Where the row of cells starts inside the group (when they do not fill it).
  float start = (mainSpace - used) * alignFraction(childAlignment, vert);
  // Positions are relative to the group's pivot, with y upwards: width 200, pivot 0.5 and left
  // padding 10 give -100 + 10 = -90.
  const float left = -box->pivot.x * box->size.x + paddingLeft;
  const float top = (1.0f - box->pivot.y) * box->size.y - paddingTop;
  float cursor = start;
  for (size_t i = 0; i < kids.size(); ++i) {
    Child& k = kids[i];
    Vec2 pref = k.e->preferredSize();
    // Expanding across the group only matters when that axis is controlled; otherwise the child
    // keeps its scaled size.
    float cross = controlCross ? (expandCross ? crossSpace : (vert ? pref.x : pref.y)) : (vert ? k.size.x : k.size.y);
    float crossOffset = (crossSpace - cross) * alignFraction(childAlignment, !vert);
    float mainOffset = cursor + (cell[i] - mainSize[i]) * alignFraction(childAlignment, vert);
    Vec3 ls = k.go->transform().localScale();
    float w = vert ? cross : mainSize[i];
    float h = vert ? mainSize[i] : cross;
    if (controlMain || controlCross) {
      Vec2 s = k.e->size;
      // Sizes are stored before scale, so a width of 80 at scale 0.5 is written as 160. A zero
      // scale leaves the size alone, avoiding a division by zero.
      if ((vert ? controlCross : controlMain) && ls.x != 0) s.x = w / std::fabs(ls.x);
      if ((vert ? controlMain : controlCross) && ls.y != 0) s.y = h / std::fabs(ls.y);
      k.e->size = s;
    }
    float x0 = left + (vert ? crossOffset : mainOffset);
    float y0 = top - (vert ? mainOffset : crossOffset);  // top edge of the child
    Vec3 lp = k.go->transform().localPosition();
    // Moves from the child's top left corner to its pivot: x0 of -90, width 40 and pivot 0.5 give
    // -70. Depth is kept.
    Vec3 want{x0 + k.e->pivot.x * w, y0 - (1.0f - k.e->pivot.y) * h, lp.z};
    // A child already in place is not written again.
    if (want != lp) k.go->transform().setLocalPosition(want);
    cursor += cell[i] + spacing;
  }
}

}  // namespace eng::ui
