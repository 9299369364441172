/*
 * Runs the interface: selection, navigation, pointer events, layout and drawing, over the
 * canvases, elements and selectables registered with it. walk() goes down a canvas's tree carrying
 * the alpha and hit flag of its groups, and both hit testing and drawing go through it, so they
 * agree on what lies on top. Handlers may destroy objects or change the selection, so deliveries
 * hold Refs and state is set before the handlers run. endOfFrame() places layout groups and slider
 * fills.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"

namespace eng::ui {
namespace {

// The bar a slider without a fill image draws.
constexpr Color kSliderBack{0.15f, 0.16f, 0.2f, 0.9f};
constexpr Color kSliderFill{0.95f, 0.75f, 0.3f, 1.0f};

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A canvas scaled to zero leaves the value undivided, so positions and sizes stay finite.
float div(float a, float b) { return b != 0 ? a / b : a; }

template <class T>
void deliver(GameObject& go, void (T::*fn)()) {
  // Works on a list of Refs taken beforehand, because a handler may add or remove components or
  // destroy the object. Components that are gone or disabled by their turn are passed over, and
  // the rest is dropped once the object is gone.
  Ref<GameObject> keep(&go);
  std::vector<Ref<Component>> comps;
  for (const auto& c : go.components()) comps.emplace_back(c.get());
  for (auto& c : comps) {
    if (!keep) return;
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* h = componentCast<T>(c.get())) (h->*fn)();
  }
}

// Pointer handlers hear of the element and its parents, nearest first.
template <class T>
void deliverUp(GameObject* go, void (T::*fn)()) {
  // The chain is fixed before the first handler runs, so one that moves the object to another
  // parent does not change who hears of the event.
  std::vector<Ref<GameObject>> chain;
  for (GameObject* g = go; g; g = g->parent()) chain.emplace_back(g);
  for (auto& g : chain)
    if (g) deliver(*g, fn);
}

render::RectF viewport() { return render::RenderSystem::viewportFor(Screen::width, Screen::height); }

}  // namespace

// What walk() calls for each part it meets. Either callback may be left empty; hit testing sets
// only the graphic one.
struct UISystem::Visit {
  std::function<void(const Graphic&, float alpha, bool hits)> graphic;
  std::function<void(const Slider&, float alpha)> slider;
};

UISystem::UISystem() {
  Runtime::current().system<render::RenderSystem>().addSource(this);
  hitTester_.ui = this;
  InputSystem::get().setUiHitTester(&hitTester_);
}

void UISystem::HitTester::pointerFinger(TouchPhase phase, Vec2 screenPosition) {
  switch (phase) {
    case TouchPhase::Down: ui->pointerDown(screenPosition); break;
    case TouchPhase::Move: ui->pointerMove(screenPosition); break;
    case TouchPhase::Up: ui->pointerUp(screenPosition); break;
  }
}

UISystem& system() { return Runtime::current().system<UISystem>(); }
GameObject* selected() { return system().selected(); }
bool setSelected(GameObject* go) { return system().setSelected(go); }
bool navigate(MoveDirection dir) { return system().navigate(dir); }
bool submit() { return system().submit(); }
GameObject* topmostAt(Vec2 screen) { return system().topmostAt(screen); }

// ---- geometry ----

float UISystem::canvasScale(const Canvas& c) {
  // The smaller ratio makes the whole reference rectangle fit: 1280x720 in a viewport of 1600x720
  // gives 1.25 and 1, so 1 is used. A resolution of zero or less falls back to the default and is
  // never divided by.
  render::RectF vp = viewport();
  float rx = c.referenceResolution.x > 0 ? c.referenceResolution.x : 1280.0f;
  float ry = c.referenceResolution.y > 0 ? c.referenceResolution.y : 720.0f;
  return std::min(vp.w / rx, vp.h / ry);
}

// The canvas origin is the middle of the viewport, and y turns over because window y runs down. In
// a 1280x720 viewport at (0, 0) with scale 1, the point (100, 50) lands at window (740, 310).
Vec2 UISystem::canvasToScreen(const Canvas& c, Vec2 p) {
  render::RectF vp = viewport();
  float s = canvasScale(c);
  float wx = vp.x + vp.w * 0.5f + p.x * s;
  float wy = vp.y + vp.h * 0.5f - p.y * s;
  return Screen::fromWindow(wx, wy);
}

// The inverse of canvasToScreen(); a change to one must be made in the other, or hits no longer
// match what is drawn.
Vec2 UISystem::screenToCanvas(const Canvas& c, Vec2 screen) {
  render::RectF vp = viewport();
  float s = canvasScale(c);
  Vec2 w = Screen::toWindow(screen);
  return {(w.x - vp.x - vp.w * 0.5f) / s, -(w.y - vp.y - vp.h * 0.5f) / s};
}

// Gives the box in canvas units under a screen canvas and in world units otherwise. With the
// canvas at x 10 and scale 2, an element at x 30 with total scale 2, width 100 and a centred pivot
// has its position at (30 - 10) / 2 = 10 and spans -40 to 60. Scales are taken as absolute values
// so that a mirrored object still has lo below hi.
void UISystem::elementBox(const Element& e, Vec2& lo, Vec2& hi) {
  Canvas* c = canvasOf(e.gameObject());
  Vec3 pos = e.transform().position();
  Vec3 sc = e.transform().lossyScale();
  Vec2 at{pos.x, pos.y};
  Vec2 scale{std::fabs(sc.x), std::fabs(sc.y)};
  if (c && c->renderMode == RenderMode::ScreenSpace) {
    Vec3 cp = c->transform().position();
    Vec3 cs = c->transform().lossyScale();
    at = {div(pos.x - cp.x, cs.x), div(pos.y - cp.y, cs.y)};
    scale = {std::fabs(div(sc.x, cs.x)), std::fabs(div(sc.y, cs.y))};
  }
  Vec2 size{e.size.x * scale.x, e.size.y * scale.y};
  lo = {at.x - e.pivot.x * size.x, at.y - e.pivot.y * size.y};
  hi = lo + size;
}

// ---- selection ----

bool UISystem::setSelected(GameObject* go) {
  // Null clears the selection. Choosing the current object again succeeds without any events, and
  // an object with no Selectable can be chosen as well.
  GameObject* cur = selected_.get();
  if (go == cur) return true;
  if (go) {
    if (!go->alive() || go->isBeingDestroyed() || !go->activeInHierarchy()) return false;
    if (Selectable* s = go->getComponent<Selectable>(); s && !s->isInteractable()) return false;
  }
  // Changed before any handler runs, so handlers see the new selection and may choose another
  // themselves.
  selected_ = go;
  if (cur) {
    deliver(*cur, &SelectHandler::onDeselect);
    if (Selectable* s = cur->alive() ? cur->getComponent<Selectable>() : nullptr) s->onDeselected.emit();
    if (selected_.get() != go) return true;  // a handler chose another
  }
  if (go) {
    Ref<GameObject> keep(go);
    deliver(*go, &SelectHandler::onSelect);
    if (keep)
      if (Selectable* s = go->getComponent<Selectable>()) s->onSelected.emit();
    // The calls are left out when a handler or listener has moved the selection on, since this
    // object is then no longer the selected one.
    if (keep && selected_.get() == go)
      if (Selectable* s = go->getComponent<Selectable>(); s && !s->selectCalls.empty()) {
        const std::vector<UICall> calls = s->selectCalls;  // a call may rewrite them
        invokeCalls(calls, *go);
      }
  }
  return true;
}

bool UISystem::navigate(MoveDirection dir) {
  GameObject* cur = selected_.get();
  if (!cur) return false;
  Selectable* from = cur->getComponent<Selectable>();
  if (!from || from->navigation == NavigationMode::None) return false;
  if (from->navigation == NavigationMode::Explicit) {
    Ref<GameObject> to = dir == MoveDirection::Up     ? from->selectOnUp
                         : dir == MoveDirection::Down ? from->selectOnDown
                         : dir == MoveDirection::Left ? from->selectOnLeft
                                                      : from->selectOnRight;
    // True only if the target really ended up selected; a handler may have passed the selection on
    // during setSelected().
    return to && to.get() != cur && setSelected(to.get()) && selected_.get() == to.get();
  }
  Vec2 d = dir == MoveDirection::Up     ? Vec2{0, 1}
           : dir == MoveDirection::Down ? Vec2{0, -1}
           : dir == MoveDirection::Left ? Vec2{-1, 0}
                                        : Vec2{1, 0};
  Vec2 origin = from->screenCenter();
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : selectables_) {
    if (s == from || &s->gameObject() == cur || !s->isInteractable() || s->navigation == NavigationMode::None) continue;
    Vec2 v = s->screenCenter() - origin;
    float along = Vec2::dot(v, d);
    // Drops what lies behind or exactly sideways. It also keeps v from being zero in the division
    // below.
    if (along <= 0) continue;
    // Nearer and straighter scores higher.
    float score = along / v.sqrMagnitude();
    // The score is the cosine of the angle over the distance. Going right, (100, 0) scores 100 /
    // 10000 = 0.01 and beats the nearer but slanted (60, 60) with 60 / 7200 = 0.0083. On a tie the
    // one earlier in selectables_ stays.
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (!best) return false;
  return setSelected(&best->gameObject());
}

bool UISystem::submit() {
  GameObject* cur = selected_.get();
  if (!cur) return false;
  Selectable* s = cur->getComponent<Selectable>();
  // Checked again here because the object may have stopped being interactable since it was
  // selected.
  if (!s || !s->isInteractable()) return false;
  s->onSubmit();
  return true;
}

// ---- walking the canvases ----

std::vector<Canvas*> UISystem::screenCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_) {
    if (c->renderMode != RenderMode::ScreenSpace) continue;
    GameObject* p = c->gameObject().parent();
    if (p && canvasOf(*p)) continue;  // drawn with the canvas above it
    roots.push_back(c);
  }
  // Lowest order first: later canvases are drawn over earlier ones, and topmostAt() relies on the
  // same order.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial() < b->serial();
  });
  return roots;
}

void UISystem::walk(GameObject& go, float alpha, bool hits, Visit& v) const {
  if (!go.activeInHierarchy()) return;
  // Groups are gathered in a pass of their own, so a group affects the graphics on its object
  // whatever the component order. Alphas multiply, 0.5 inside 0.5 giving 0.25, unless a group
  // ignores its parents and starts afresh. alpha and hits are passed by value, so siblings don't
  // affect each other.
  for (const auto& c : go.components()) {
    if (auto* g = componentCast<CanvasGroup>(c.get()); g && g->enabled()) {
      if (g->ignoreParentGroups) {
        alpha = g->alpha;
        hits = g->blocksRaycasts;
      } else {
        alpha *= g->alpha;
        hits = hits && g->blocksRaycasts;
      }
    }
  }
  for (const auto& c : go.components()) {
    if (!c->enabled()) continue;
    if (auto* g = componentCast<Graphic>(c.get())) {
      if (v.graphic) v.graphic(*g, alpha, hits);
    } else if (auto* s = componentCast<Slider>(c.get())) {
      if (v.slider) v.slider(*s, alpha);
    }
  }
  // Children come after the object's own graphics and so lie over them.
  for (GameObject* ch : go.children()) walk(*ch, alpha, hits, v);
}

GameObject* UISystem::topmostAt(Vec2 screen) const {
  GameObject* hit = nullptr;
  for (Canvas* c : screenCanvases()) {
    Vec2 p = screenToCanvas(*c, screen);
    Visit v;
    v.graphic = [&](const Graphic& g, float, bool hits) {
      if (!hits || !g.raycastTarget) return;
      Vec2 lo, hi;
      elementBox(g, lo, hi);
      // Each match replaces the one before, so the last in drawing order wins. The upper edges are
      // left out, so a point on the border of two touching elements belongs to just one.
      if (p.x >= lo.x && p.y >= lo.y && p.x < hi.x && p.y < hi.y) hit = &g.gameObject();
    };
    walk(c->gameObject(), 1.0f, true, v);
  }
  return hit;
}

// ---- the pointer ----

void UISystem::pointerMove(Vec2 screen) {
  GameObject* now = topmostAt(screen);
  GameObject* before = hovered_.get();
  if (now == before) return;
  // Exit the old chain where it leaves the new one, enter the new chain likewise.
  std::vector<GameObject*> oldChain, newChain;
  // Parents common to both chains hear nothing: moving from a button's icon to its label exits the
  // icon and enters the label, while the button stays entered.
  for (GameObject* g = before; g; g = g->parent()) oldChain.push_back(g);
  for (GameObject* g = now; g; g = g->parent()) newChain.push_back(g);
  auto inChain = [](const std::vector<GameObject*>& c, GameObject* g) {
    return std::find(c.begin(), c.end(), g) != c.end();
  };
  // Set before the handlers run, so a pointer move made from one of them compares with the new
  // object.
  hovered_ = now;
  std::vector<Ref<GameObject>> exits, enters;
  for (GameObject* g : oldChain)
    if (!inChain(newChain, g)) exits.emplace_back(g);
  for (GameObject* g : newChain)
    if (!inChain(oldChain, g)) enters.emplace_back(g);
  for (auto& g : exits)
    if (g) deliver(*g, &PointerHandler::onPointerExit);
  for (auto& g : enters)
    if (g) deliver(*g, &PointerHandler::onPointerEnter);
}

void UISystem::pointerDown(Vec2 screen) {
  // A touch can land without an earlier move, so the enter events are brought up to date before
  // the press.
  pointerMove(screen);
  // Tested again, since the enter and exit handlers may have changed what is there.
  GameObject* hit = topmostAt(screen);
  pressed_.reset();
  if (!hit) return;
  // The nearest selectable upward is the one pressed, so a press on a button's label counts for
  // the button.
  if (Selectable* s = hit->getComponentInParent<Selectable>(); s && s->isInteractable()) pressed_ = s;
  deliverUp(hit, &PointerHandler::onPointerDown);
}

void UISystem::pointerUp(Vec2 screen) {
  GameObject* hit = topmostAt(screen);
  Ref<Selectable> pressed = pressed_;
  pressed_.reset();
  if (hit) deliverUp(hit, &PointerHandler::onPointerUp);
  if (!hit || !pressed) return;
  Selectable* s = hit->getComponentInParent<Selectable>();
  // A click needs press and release on the same selectable; sliding off it before letting go
  // cancels the click.
  if (s != pressed.get() || !s->isInteractable()) return;
  deliverUp(hit, &PointerHandler::onPointerClick);
  // The click handlers may have destroyed it, and so may the selection events of select(), hence
  // the second check below.
  if (!pressed) return;
  pressed->select();
  if (pressed)
    if (auto* b = componentCast<Button>(pressed.get())) b->click();
}

// ---- layout and drawing ----

void UISystem::layoutNow() {
  // Parents first, so that a group sized by its parent's group places its children right.
  std::vector<std::pair<int, LayoutGroup*>> order;
  for (LayoutGroup* g : layouts_) {
    int depth = 0;
    for (GameObject* p = g->gameObject().parent(); p; p = p->parent()) ++depth;
    order.emplace_back(depth, g);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [d, g] : order) g->arrange();
  for (Selectable* s : selectables_)
    if (auto* slider = componentCast<Slider>(s); slider && slider->fillImage) {
      // Written at every layout, so the image also follows limits changed directly, and its own
      // type and fill amount are overridden.
      slider->fillImage->imageType = ImageType::Filled;
      slider->fillImage->fillAmount = slider->normalizedValue();
    }
}

void UISystem::endOfFrame() { layoutNow(); }

namespace {

// What an image or text draws, given where its rectangle lands (pixels, y down).
void drawGraphic(const Graphic& g, const render::RectF& r, float pixelScale, float alpha, Color tint,
                 render::DrawSpace space, render::DrawContext& ctx, int layer, int order, float z) {
  Color base = times(render::drawableColor(g.color), tint);
  base.a *= alpha;
  // Fully transparent graphics push no draw call.
  if (base.a <= 0) return;
  render::DrawCall d;
  d.space = space;
  d.object = g.gameObject().name;
  d.layer = layer;
  d.order = order;
  d.z = z;
  if (auto* img = componentCast<Image>(&g)) {
    d.kind = img->sprite.empty() ? render::DrawKind::Rect : render::DrawKind::Sprite;
    d.sprite = img->sprite;
    d.color = base;
    d.dest = r;
    // The destination and the part of the sprite shown are cut by the same fraction, so the
    // picture is cropped and not squeezed. At width 200, fill 0.25 and origin 1, the rectangle
    // starts 150 in and is 50 wide, and the source starts at 0.75.
    if (img->imageType == ImageType::Filled) {
      float f = img->fillAmount;
      if (f <= 0) return;
      if (img->fillMethod == FillMethod::Horizontal) {
        float w = r.w * f;
        d.dest = {img->fillOrigin == 1 ? r.x + r.w - w : r.x, r.y, w, r.h};
        d.source = {img->fillOrigin == 1 ? 1 - f : 0, 0, f, 1};
      } else {
        // y runs down here, so filling from the bottom moves the top edge: height 100 at 0.3
        // starts 70 down, with the source from 0.7.
        float h = r.h * f;
        d.dest = {r.x, img->fillOrigin == 1 ? r.y : r.y + r.h - h, r.w, h};
        d.source = {0, img->fillOrigin == 1 ? 0 : 1 - f, 1, f};
      }
    }
    ctx.push(std::move(d));
    return;
  }
  if (auto* text = componentCast<Text>(&g)) {
    float px = text->fontSize * pixelScale;
    if (px < 1 || text->text.empty()) return;
    const render::TextLayout& l = text->layout(px, text->wrap ? r.w : 0, ctx.metrics);
    int a = static_cast<int>(text->alignment);
    // Splits the anchor into column and row, which depends on the enum's order: 5, middle right,
    // gives column 2 and row 1, so fx is 1 and fy is 0.5.
    float fx = static_cast<float>(a % 3) * 0.5f, fy = static_cast<float>(a / 3) * 0.5f;
    float top = r.y + (r.h - l.height()) * fy;
    for (const auto& run : l.runs) {
      render::DrawCall t = d;
      t.kind = render::DrawKind::Text;
      t.text = run.text;
      t.face = run.face;
      t.fontSize = px;
      // Each run has its own colour because of the colour tags, so tint and alpha are applied to
      // it here instead of using base.
      Color c = times(render::drawableColor(run.color), tint);
      c.a *= alpha;
      t.color = c;
      // Every line is aligned by its own width, so centred lines of different lengths are each
      // centred.
      float lineW = l.lineWidths[static_cast<size_t>(run.line)];
      t.dest = {r.x + (r.w - lineW) * fx + run.x, top + l.lineHeight * static_cast<float>(run.line), run.width,
                l.lineHeight};
      ctx.push(std::move(t));
    }
  }
}

void drawSliderBar(const Slider& s, const render::RectF& r, float alpha, render::DrawSpace space,
                   render::DrawContext& ctx) {
  render::DrawCall back;
  back.kind = render::DrawKind::Rect;
  back.space = space;
  back.object = s.gameObject().name;
  back.dest = r;
  back.color = kSliderBack;
  back.color.a *= alpha;
  // Copied before back is moved away. The background goes out first so that the fill lies over it,
  // and only the fill takes the state tint.
  render::DrawCall fill = back;
  fill.dest = {r.x, r.y, r.w * s.normalizedValue(), r.h};
  fill.color = times(kSliderFill, s.stateTint());
  fill.color.a *= alpha;
  ctx.push(std::move(back));
  if (fill.dest.w > 0) ctx.push(std::move(fill));
}

}  // namespace

void UISystem::drawScreen(render::DrawContext& ctx) {
  // Keyed by graphic because a selectable may tint one on another object. Graphics without an
  // entry are drawn with a white tint, which leaves their colour as it is.
  std::map<const Graphic*, Color> tints;
  for (Selectable* s : selectables_)
    if (Graphic* g = s->graphic()) tints[g] = s->stateTint();
  for (Canvas* c : screenCanvases()) {
    float s = canvasScale(*c);
    render::RectF vp = ctx.viewport;
    auto toWindow = [&](const Element& e) {
      Vec2 lo, hi;
      elementBox(e, lo, hi);
      // hi.y gives the top edge, as window y runs down.
      return render::RectF{vp.x + vp.w * 0.5f + lo.x * s, vp.y + vp.h * 0.5f - hi.y * s, (hi.x - lo.x) * s,
                           (hi.y - lo.y) * s};
    };
    Visit v;
    v.graphic = [&](const Graphic& g, float alpha, bool) {
      auto it = tints.find(&g);
      drawGraphic(g, toWindow(g), s, alpha, it == tints.end() ? Color{1, 1, 1, 1} : it->second,
                  render::DrawSpace::Screen, ctx, 0, c->sortingOrder, 0);
    };
    v.slider = [&](const Slider& sl, float alpha) {
      // A slider with a fill image needs no bar: the image is drawn as a graphic, with the fill
      // that layoutNow() gave it.
      if (sl.fillImage) return;
      if (Element* e = elementOf(sl.gameObject()))
        drawSliderBar(sl, toWindow(*e), alpha, render::DrawSpace::Screen, ctx);
    };
    walk(c->gameObject(), 1.0f, true, v);
  }
}

void UISystem::collectWorld(const render::Camera& cam, std::vector<render::WorldItem>& out) {
  (void)cam;
  worldRoots_.clear();
  // World canvases, and elements under no canvas at all, draw in the world.
  for (Canvas* c : canvases_) {
    if (c->renderMode != RenderMode::WorldSpace) continue;
    GameObject* p = c->gameObject().parent();
    if (p && canvasOf(*p)) continue;
    worldRoots_.push_back(c);
  }
  for (Element* e : elements_)
    if (!canvasOf(e->gameObject()) && componentCast<Graphic>(e)) worldRoots_.push_back(e);
  for (const Component* root : worldRoots_) {
    render::WorldItem it;
    it.source = this;
    // Stored from a const Component pointer, the type drawWorld() casts back to without a check;
    // the two must stay the same.
    it.ptr = root;
    if (auto* c = componentCast<Canvas>(root)) {
      it.layer = render::SortingLayers::rank(c->sortingLayerName);
      it.order = c->sortingOrder;
    } else {
      it.layer = render::SortingLayers::rank(render::SortingLayers::kDefault);
    }
    it.z = root->transform().position().z;
    it.serial = root->serial();
    out.push_back(it);
  }
}

void UISystem::drawWorld(const render::WorldItem& item, render::DrawContext& ctx) {
  const render::Camera& cam = *ctx.camera;
  // Pixels per world unit: a view 720 pixels high showing 10 units gives 72.
  float ppu = static_cast<float>(render::kViewHeight) / cam.viewHeight();
  auto toView = [&](const Element& e) {
    Vec2 lo, hi;
    elementBox(e, lo, hi);
    Vec2 a = cam.worldToView({lo.x, hi.y, 0});
    Vec2 b = cam.worldToView({hi.x, lo.y, 0});
    return render::RectF{a.x, a.y, b.x - a.x, b.y - a.y};
  };
  auto* root = static_cast<const Component*>(item.ptr);
  auto draw = [&](const Graphic& g, float alpha) {
    // Text sizes scale with the element's objects, as its rectangle does.
    float scale = std::fabs(g.transform().lossyScale().y) * ppu;
    drawGraphic(g, toView(g), scale, alpha, {1, 1, 1, 1}, render::DrawSpace::World, ctx, item.layer, item.order,
                item.z);
  };
  // A lone graphic draws only itself. Graphics below it that are under no canvas either have items
  // of their own from collectWorld(), so walking down from here would draw them twice.
  if (auto* g = componentCast<Graphic>(root)) {
    if (g->isActiveAndEnabled()) draw(*g, 1.0f);
    return;
  }
  Visit v;
  v.graphic = [&](const Graphic& g, float alpha, bool) { draw(g, alpha); };
  walk(root->gameObject(), 1.0f, true, v);
}

}  // namespace eng::ui
