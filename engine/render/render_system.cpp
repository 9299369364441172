#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/statics.h"
#include "engine/time/time.h"

namespace eng::render {
namespace {

// Items this far outside the view are not drawn (pixels of the world view).
constexpr float kCullMargin = 64.0f;
// A light's glow at intensity 1 is this opaque.
constexpr float kLightAlpha = 0.45f;

enum class BuiltIn { Sprite, Particles };

// Marks the items of the render system's own sprites and particles.
class BuiltInSource : public RenderSource {};

BuiltInSource& builtIn() {
  static BuiltInSource s;
  return s;
}

bool onScreen(const RectF& r) {
  return r.x + r.w > -kCullMargin && r.y + r.h > -kCullMargin && r.x < kViewWidth + kCullMargin &&
         r.y < kViewHeight + kCullMargin;
}

float pixelsPerUnit(const Camera& cam) { return static_cast<float>(kViewHeight) / cam.viewHeight(); }

void drawSprite(const SpriteRenderer& r, const WorldItem& item, DrawContext& ctx) {
  const Sprite* s = SpriteLibrary::find(r.sprite);
  if (!s) return;
  const Camera& cam = *ctx.camera;
  const Transform& t = r.transform();
  Vec3 pos = t.position();
  Vec3 scale = t.lossyScale();
  float ppu = pixelsPerUnit(cam);
  Vec2 size = s->worldSize();
  float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
  if (w <= 0 || h <= 0) return;
  Vec2 c = cam.worldToView(pos);
  DrawCall d;
  d.kind = DrawKind::Sprite;
  d.object = r.gameObject().name;
  d.sprite = s->name;
  d.dest = {c.x - s->pivot.x * w, c.y - (1.0f - s->pivot.y) * h, w, h};
  if (!onScreen(d.dest)) return;
  d.color = drawableColor(r.color);
  d.flipX = r.flipX != (scale.x < 0);
  d.flipY = r.flipY != (scale.y < 0);
  float angle = t.eulerAngles().z;
  d.angle = angle == 0 ? 0 : 360.0f - angle;
  d.layer = item.layer;
  d.order = item.order;
  d.z = item.z;
  for (const auto& comp : r.gameObject().components())
    if (auto* fx = dynamic_cast<const SpriteEffect*>(comp.get()); fx && fx->enabled()) fx->apply(d.effects);
  ctx.push(std::move(d));
}

void drawParticles(const ParticleSystem& p, const WorldItem& item, DrawContext& ctx) {
  const Camera& cam = *ctx.camera;
  float ppu = pixelsPerUnit(cam);
  for (const auto& q : p.particles()) {
    float k = std::min(q.age / q.life, 1.0f);
    Color c{lerp(p.startColor.r, p.endColor.r, k), lerp(p.startColor.g, p.endColor.g, k),
            lerp(p.startColor.b, p.endColor.b, k), lerp(p.startColor.a, p.endColor.a, k)};
    float size = std::max(p.startSize * ppu, 1.0f);
    Vec2 at = cam.worldToView(q.position);
    DrawCall d;
    d.kind = DrawKind::Particle;
    d.object = p.gameObject().name;
    d.sprite = p.sprite;
    d.dest = {at.x - size / 2, at.y - size / 2, size, size};
    if (!onScreen(d.dest)) continue;
    d.color = drawableColor(c);
    d.layer = item.layer;
    d.order = item.order;
    d.z = item.z;
    ctx.push(std::move(d));
  }
}

struct Tagged {
  BuiltIn kind;
  const void* component;
};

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
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void RenderSystem::addSource(RenderSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void RenderSystem::removeSource(RenderSource* s) { std::erase(sources_, s); }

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
  std::vector<WorldItem> items;
  std::vector<Tagged> tags;
  tags.reserve(renderers_.size() + particles_.size());
  for (SpriteRenderer* r : renderers_) {
    if (r->sprite.empty() || !visible(r->gameObject())) continue;
    tags.push_back({BuiltIn::Sprite, r});
  }
  for (ParticleSystem* p : particles_) {
    if (p->particleCount() == 0 || !visible(p->gameObject())) continue;
    tags.push_back({BuiltIn::Particles, p});
  }
  for (const Tagged& t : tags) {
    WorldItem it;
    it.source = &builtIn();
    it.ptr = &t;
    if (t.kind == BuiltIn::Sprite) {
      auto* r = static_cast<const SpriteRenderer*>(t.component);
      it.layer = SortingLayers::rank(r->sortingLayerName);
      it.order = r->sortingOrder;
      it.z = r->transform().position().z;
      it.serial = r->serial();
    } else {
      auto* p = static_cast<const ParticleSystem*>(t.component);
      it.layer = SortingLayers::rank(p->sortingLayerName);
      it.order = p->sortingOrder;
      it.z = p->transform().position().z;
      it.serial = p->serial();
    }
    items.push_back(it);
  }
  for (RenderSource* s : sources_) s->collectWorld(cam, items);
  std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.serial < b.serial;
  });
  for (const WorldItem& it : items) {
    if (it.source == &builtIn()) {
      const Tagged& t = *static_cast<const Tagged*>(it.ptr);
      if (t.kind == BuiltIn::Sprite)
        drawSprite(*static_cast<const SpriteRenderer*>(t.component), it, ctx);
      else
        drawParticles(*static_cast<const ParticleSystem*>(t.component), it, ctx);
    } else {
      it.source->drawWorld(it, ctx);
    }
  }
  float ppu = pixelsPerUnit(cam);
  for (Light* l : lights_) {
    if (l->intensity <= 0 || !visible(l->gameObject())) continue;
    Vec2 at = cam.worldToView(l->transform().position());
    float r = l->range * ppu;
    DrawCall d;
    d.kind = DrawKind::Light;
    d.object = l->gameObject().name;
    d.dest = {at.x - r, at.y - r, r * 2, r * 2};
    if (!onScreen(d.dest)) continue;
    Color c = drawableColor(l->color);
    c.a = std::min(l->intensity * kLightAlpha, 1.0f);
    d.color = c;
    ctx.push(std::move(d));
  }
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
    std::vector<Ref<Behaviour>> hooks(around.begin(), around.end());
    for (auto& b : hooks)
      if (b && b->isActiveAndEnabled()) b->onPreRender();
    if (keep && cam->isActiveAndEnabled()) drawCamera(*cam, index++, ctx);
    for (auto& b : hooks)
      if (b && b->isActiveAndEnabled()) b->onPostRender();
  }
  ctx.camera = nullptr;
  ctx.cameraIndex = -1;
  for (RenderSource* s : std::vector<RenderSource*>(sources_)) s->drawScreen(ctx);
  backend_->present(frame_);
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
