/*
 * Runs the registered drawers once per draw and turns their window and label calls into records
 * and, when there is a draw context, screen-space draw calls. One GuiSystem per runtime holds the
 * state that the free functions share: current colour, current window, drags and records. A draw
 * sets that state, calls each active drawer's onGUI, and the free functions check it before
 * acting. A window runs its contents at once, so labels and dragWindow inside them work on its
 * rectangle.
 */
#include "engine/gui/immediate.h"

#include <algorithm>
#include <map>

#include "engine/behaviour/behaviour.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/time/runtime.h"

namespace eng::gui {

namespace {

constexpr Color kWindowFill{0.1f, 0.1f, 0.1f, 0.75f};

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color clamped(Color c) {
  auto f = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

// Draws the registered drawers over each rendered frame and keeps the drag state of
// their windows.
class GuiSystem : public System, public render::RenderSource {
 public:
  GuiSystem() { Runtime::current().system<render::RenderSystem>().addSource(this); }
  ~GuiSystem() override {
    // Looked up again rather than kept, because the render system may no longer be there.
    if (auto* r = Runtime::current().findSystem<render::RenderSystem>()) r->removeSource(this);
  }

  void drawScreen(render::DrawContext& ctx) override { draw(&ctx); }

  // A null ctx still runs the drawers and fills the records, but pushes no draw calls.
  void draw(render::DrawContext* ctx) {
    records_.clear();
    ctx_ = ctx;
    drawing_ = true;
    // Iterates over a copy because onGUI may add or remove drawers. One added now waits for the
    // next draw.
    for (Drawer* d : std::vector<Drawer*>(drawers_)) {
      // Compares pointers only, before d is dereferenced: a drawer destroyed earlier in this loop
      // has already left drawers_.
      if (std::find(drawers_.begin(), drawers_.end(), d) == drawers_.end()) continue;
      if (auto* b = dynamic_cast<Behaviour*>(d); b && !b->isActiveAndEnabled()) continue;
      // Reset for each drawer, so a tint set by one does not carry over to the next.
      color_ = {1, 1, 1, 1};
      d->onGUI();
    }
    drawing_ = false;
    ctx_ = nullptr;
  }

  struct Drag {
    bool held = false;
    Vec2 grab;  // the pointer's offset from the window's corner
  };

  std::vector<Drawer*> drawers_;
  std::vector<Record> records_;
  // Keyed by window id across all drawers, so two windows with the same id share one drag state.
  std::map<int, Drag> drags_;
  render::DrawContext* ctx_ = nullptr;
  bool drawing_ = false;
  Color color_{1, 1, 1, 1};
  // The window whose contents are being drawn.
  bool inWindow_ = false;
  int windowId_ = 0;
  RectF windowRect_;
};

// Returns null when there is no runtime or no GUI system, which lets a Drawer be destroyed late
// without needing either.
GuiSystem* existing() {
  Runtime* rt = Runtime::currentOrNull();
  return rt ? rt->findSystem<GuiSystem>() : nullptr;
}

GuiSystem& sys() { return Runtime::current().system<GuiSystem>(); }

// The pointer: the first finger down, else the mouse with its left button.
bool pointer(Vec2& at) {
  InputSystem* in = InputSystem::current();
  if (!in) return false;
  if (!in->activeFingers().empty()) {
    // Fingers run with y up; windows with y down.
    const Vec2 f = in->activeFingers().front().screenPosition;
    // With a height of 720, a finger at y 100 becomes 620.
    at = {f.x, static_cast<float>(Screen::height) - f.y};
    return true;
  }
  if (InputDevice* m = in->mouse(); m && m->read("leftbutton") > 0.5f) {
    at = m->readVec2("position");
    return true;
  }
  return false;
}

}  // namespace

Style defaultLabelStyle() { return Style{}; }

Drawer::~Drawer() { removeDrawer(this); }

void addDrawer(Drawer* d) {
  if (!d) return;
  GuiSystem& s = sys();
  if (std::find(s.drawers_.begin(), s.drawers_.end(), d) == s.drawers_.end()) s.drawers_.push_back(d);
}

void removeDrawer(Drawer* d) {
  if (GuiSystem* s = existing()) std::erase(s->drawers_, d);
}

void setColor(Color c) {
  if (GuiSystem* s = existing(); s && s->drawing_) s->color_ = c;
}

Color color() {
  GuiSystem* s = existing();
  return s && s->drawing_ ? s->color_ : Color{1, 1, 1, 1};
}

RectF window(int id, RectF rect, std::string_view title, const std::function<void(int)>& contents) {
  GuiSystem* s = existing();
  // A window opened inside another is ignored: its contents do not run and its rectangle comes
  // back unchanged.
  if (!s || !s->drawing_ || s->inWindow_) return rect;
  const Color tint = clamped(s->color_);
  s->records_.push_back({Record::Kind::Window, id, rect, std::string(title), tint, ui::TextAnchor::UpperLeft});
  if (s->ctx_) {
    render::DrawCall c;
    c.kind = render::DrawKind::Rect;
    c.space = render::DrawSpace::Screen;
    c.object = "gui window";
    c.dest = rect;
    // Alpha multiplies too: the fill's 0.75 under a tint alpha of 0.5 gives 0.375.
    c.color = clamped(times(kWindowFill, tint));
    s->ctx_->push(std::move(c));
  }
  s->inWindow_ = true;
  s->windowId_ = id;
  s->windowRect_ = rect;
  if (contents) contents(id);
  s->inWindow_ = false;
  // Differs from rect only if the contents dragged the window. The caller has to keep it and pass
  // it in next time, or the window jumps back when released.
  return s->windowRect_;
}

void label(RectF rect, std::string_view text, const Style& style) {
  GuiSystem* s = existing();
  if (!s || !s->drawing_) return;
  if (s->inWindow_) {
    rect.x += s->windowRect_.x;
    rect.y += s->windowRect_.y;
  }
  const Color tint = clamped(times(s->color_, style.textColor));
  s->records_.push_back({Record::Kind::Label, 0, rect, std::string(text), tint, style.alignment});
  // Empty text is still recorded, just not drawn.
  if (!s->ctx_ || text.empty()) return;
  render::DrawCall c;
  c.kind = render::DrawKind::Text;
  c.space = render::DrawSpace::Screen;
  c.object = "gui label";
  c.text = std::string(text);
  c.fontSize = style.fontSize;
  c.color = tint;
  const float w = s->ctx_->metrics.width(c.text, 0, style.fontSize);
  const float h = s->ctx_->metrics.lineHeight(0, style.fontSize);
  const int a = static_cast<int>(style.alignment);
  // Splits the anchor into column and row, each giving a share of the spare space: 0, 0.5 or 1.
  // Value 5 gives column 2 and row 1, so fx is 1 and fy 0.5. A 40 wide text in a 100 wide
  // rectangle then starts 60 in.
  const float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
  c.dest = {rect.x + (rect.w - w) * fx, rect.y + (rect.h - h) * fy, w, h};
  s->ctx_->push(std::move(c));
}

void dragWindow() {
  GuiSystem* s = existing();
  if (!s || !s->drawing_ || !s->inWindow_) return;
  GuiSystem::Drag& d = s->drags_[s->windowId_];
  Vec2 at;
  if (!pointer(at)) {
    d.held = false;
    return;
  }
  RectF& r = s->windowRect_;
  if (!d.held) {
    // The frame that takes hold only stores the offset; movement starts with the next call.
    if (!r.contains(at)) return;
    d.held = true;
    d.grab = {at.x - r.x, at.y - r.y};
    return;
  }
  // The background was pushed before the contents ran, so it moves a frame later; labels drawn
  // after this call already use the new corner. With a grab offset of 20, a pointer at x 50 puts
  // the corner at 30.
  r.x = at.x - d.grab.x;
  r.y = at.y - d.grab.y;
}

// Refers to the live list, which the next draw clears; copy it to compare two draws.
const std::vector<Record>& lastDraw() {
  static const std::vector<Record> none;
  GuiSystem* s = existing();
  return s ? s->records_ : none;
}

const std::vector<Record>& drawNow() {
  GuiSystem& s = sys();
  // Goes through the same path as a rendered frame, so drags advance here too.
  s.draw(nullptr);
  return s.records_;
}

}  // namespace eng::gui
