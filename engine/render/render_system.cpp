/*
 * Turns the registered cameras, renderers, lights and other sources into one draw list per frame
 * and hands it to the backend. render() moves the follow cameras first, so the views drawn
 * afterwards use their new positions, then runs drawCamera for each camera between its object's
 * pre and post hooks, and finally lets the sources draw over everything. The finished list is
 * swapped into last_, which saveScreenshot reads. Registered objects are held as plain pointers,
 * so each must be removed before it dies.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/statics.h"
#include "engine/time/time.h"

namespace eng::render {
namespace {

// A light's glow at intensity 1 is this opaque.
constexpr float kLightAlpha = 0.45f;

// Marks the items of the renderers, as against those of other sources.
class BuiltInSource : public RenderSource {};

// The single instance serves as a tag: drawCamera compares its address to tell renderers' items
// from those of other sources.
BuiltInSource& builtIn() {
  static BuiltInSource s;
  return s;
}

}  // namespace

namespace {
StaticReset g_resetScreen([] {
  Screen::width = 1280;
  Screen::height = 720;
});
}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullBackend>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
  // Null selects the NullBackend, so backend_ always points to something and is used without
  // checks.
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void RenderSystem::addSource(RenderSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void RenderSystem::removeSource(RenderSource* s) { std::erase(sources_, s); }

// Storing the slot lets remove() find the renderer without a search.
void RenderSystem::add(Renderer* r) {
  r->renderIndex_ = renderers_.size();
  renderers_.push_back(r);
}

void RenderSystem::remove(Renderer* r) {
  // Marked here and dropped before the next drawing, keeping the others' order.
  if (r->renderIndex_ < renderers_.size() && renderers_[r->renderIndex_] == r) {
    renderers_[r->renderIndex_] = nullptr;
    renderersLeft_ = true;
  }
}

// Closes the gaps and renumbers the slots; the two must happen together, because remove() relies
// on renderIndex_ matching the position.
void RenderSystem::compactRenderers() {
  if (!renderersLeft_) return;
  renderersLeft_ = false;
  std::erase(renderers_, nullptr);
  for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->renderIndex_ = i;
}

// A screen 2.5 views wide and 3 high gets scale 2; one smaller than the view in either direction
// gets a fraction instead. Flooring puts the corner on a whole pixel, so 5 spare pixels split into
// 2 before and 3 after.
RectF RenderSystem::viewportFor(int sw, int sh) {
  float scale;
  if (sw >= kViewWidth && sh >= kViewHeight)
    scale = static_cast<float>(std::min(sw / kViewWidth, sh / kViewHeight));
  else
    scale = std::min(static_cast<float>(sw) / kViewWidth, static_cast<float>(sh) / kViewHeight);
  float w = kViewWidth * scale, h = kViewHeight * scale;
  return {std::floor((static_cast<float>(sw) - w) / 2), std::floor((static_cast<float>(sh) - h) / 2), w, h};
}

void RenderSystem::drawCamera(Camera& cam, int index, DrawContext& ctx) {
  ctx.camera = &cam;
  ctx.cameraIndex = index;
  if (cam.clearBackground) {
    DrawCall clear;
    clear.kind = DrawKind::Clear;
    clear.object = cam.gameObject().name;
    clear.color = drawableColor(cam.backgroundColor);
    clear.dest = {0, 0, kViewWidth, kViewHeight};
    ctx.push(std::move(clear));
  }
  auto visible = [&](const GameObject& go) { return ((cam.cullingMask >> go.layer()) & 1u) != 0; };
  std::vector<WorldItem>& items = items_;
  // The list is a member reused by each camera, so it must be emptied here, while its storage is
  // kept.
  items.clear();
  // Must run before the loop below, which dereferences every entry without a null test.
  compactRenderers();
  for (Renderer* r : renderers_) {
    if (!r->hasContent() || ((cam.cullingMask >> r->layer_) & 1u) == 0) continue;
    const int layer = r->sortingRank();  // before the view test: an unknown name warns all the same
    if (!r->showsIn(cam)) continue;
    WorldItem it;
    it.source = &builtIn();
    it.ptr = r;
    it.layer = layer;
    it.order = r->sortingOrder;
    it.z = r->transform().position().z;
    it.serial = r->serial();
    items.push_back(it);
  }
  for (RenderSource* s : sources_) s->collectWorld(cam, items);
  // Layer and order decide before depth: with both equal, z = 5 is drawn before z = 2 and ends up
  // behind it. Creation order settles the remaining ties.
  std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.serial < b.serial;
  });
  for (const WorldItem& it : items) {
    if (it.source == &builtIn()) {
      // The tag guarantees that ptr was set from a Renderer pointer above, which makes this cast
      // valid.
      static_cast<const Renderer*>(it.ptr)->draw(it, ctx);
    } else {
      it.source->drawWorld(it, ctx);
    }
  }
  float ppu = pixelsPerUnit(cam);
  for (Light* l : lights_) {
    if (l->intensity <= 0 || !visible(l->gameObject())) continue;
    Vec2 at = cam.worldToView(l->transform().position());
    // The range becomes a radius in view pixels, and the glow fills a square of twice that: a
    // range of 3 at 32 pixels per unit gives a side of 192.
    float r = l->range * ppu;
    DrawCall d;
    d.kind = DrawKind::Light;
    d.object = l->gameObject().name;
    d.dest = {at.x - r, at.y - r, r * 2, r * 2};
    if (!inView(d.dest)) continue;
    Color c = drawableColor(l->color);
    // Intensity 1 gives alpha 0.45 and 2 gives 0.9; from about 2.2 on it stays at 1.
    c.a = std::min(l->intensity * kLightAlpha, 1.0f);
    d.color = c;
    ctx.push(std::move(d));
  }
  // Fog covers the whole view and is pushed after the lights, so it veils them too. Its density is
  // used directly as alpha, clamped to [0, 1].
  if (RenderSettings::fog && cam.allowFog) {
    DrawCall fog;
    fog.kind = DrawKind::Fog;
    fog.object = cam.gameObject().name;
    Color c = drawableColor(RenderSettings::fogColor);
    c.a = std::min(std::max(RenderSettings::fogDensity, 0.0f), 1.0f);
    fog.color = c;
    fog.dest = {0, 0, kViewWidth, kViewHeight};
    ctx.push(std::move(fog));
  }
}

void RenderSystem::animate() {
  const float dt = Time::deltaTime;
  // The index loop rereads the size, so a system added during the pass does not invalidate it.
  for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->simulate(dt);
}

void RenderSystem::render() {
  int sw = 0, sh = 0;
  backend_->screenSize(sw, sh);
  Screen::width = sw;
  Screen::height = sh;
  frame_.clear();
  frame_.screenWidth = sw;
  frame_.screenHeight = sh;
  frame_.viewport = viewportFor(sw, sh);
  DrawContext ctx{frame_, backend_->metrics(), nullptr, -1, frame_.viewport};

  // Follow cameras, the lower priority first so that the higher one has the last word.
  std::vector<FollowCamera*> followers = followers_;
  std::stable_sort(followers.begin(), followers.end(),
                   [](FollowCamera* a, FollowCamera* b) { return a->priority < b->priority; });
  for (FollowCamera* f : followers)
    if (f->alive() && f->isActiveAndEnabled()) f->drive(Time::deltaTime);

  // Works on a copy, since the hooks called below may enable or disable cameras and so change
  // cameras_.
  std::vector<Camera*> cams = cameras_;
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->serial() < b->serial();
  });
  if (cams.empty()) {
    DrawCall clear;
    clear.kind = DrawKind::Clear;
    clear.color = {0, 0, 0, 1};
    clear.dest = {0, 0, kViewWidth, kViewHeight};
    ctx.push(std::move(clear));
  }
  int index = 0;
  for (Camera* cam : cams) {
    Ref<Camera> keep(cam);
    if (!keep || !cam->isActiveAndEnabled()) continue;
    std::vector<Behaviour*> around;
    for (const auto& c : cam->gameObject().components())
      if (c->isBehaviour()) around.push_back(static_cast<Behaviour*>(c.get()));
    // The hooks are gathered before any is called, because a hook may change the object's
    // components. Each reference is tested again before use.
    std::vector<Ref<Behaviour>> hooks(around.begin(), around.end());
    for (auto& b : hooks)
      if (b && b->isActiveAndEnabled()) b->onPreRender();
    // Checked again because onPreRender may have switched the camera off. The index advances only
    // for cameras drawn, so the numbers have no gaps.
    if (keep && cam->isActiveAndEnabled()) drawCamera(*cam, index++, ctx);
    for (auto& b : hooks)
      if (b && b->isActiveAndEnabled()) b->onPostRender();
  }
  // Overlay calls belong to no camera and carry index -1.
  ctx.camera = nullptr;
  ctx.cameraIndex = -1;
  for (RenderSource* s : std::vector<RenderSource*>(sources_)) s->drawScreen(ctx);
  backend_->present(frame_);
  // Keeps the presented frame without copying it; the older list is cleared at the next render.
  std::swap(last_, frame_);
}

bool RenderSystem::saveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!backend_->capture(last_, rgba, w, h)) {
    logError("no screenshot: this renderer draws no pixels (headless runs need the software renderer)");
    return false;
  }
  return writePng(path, rgba, w, h);
}

}  // namespace eng::render
