/*
 * Converts between world units and world-view pixels, and moves cameras after their targets.
 * Cameras, follow cameras and lights join the RenderSystem when enabled and leave it when
 * disabled, and Camera::main() searches the cameras held there. FollowCamera::drive() moves a
 * private rig point towards the target, then writes rig plus noise to the camera. Keeping the two
 * apart stops one frame's shake from leaking into the next frame's starting point.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"
#include "engine/time/runtime.h"
#include "engine/time/statics.h"

namespace eng::render {
namespace {
// Fog values are static and may be changed by behaviours, so they are put back with the other
// static state. The values in reset() must match the initialisers in the header.
StaticReset g_resetSettings([] { RenderSettings::reset(); });
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

void RenderSettings::reset() {
  fog = false;
  fogColor = {0.55f, 0.65f, 0.75f, 1.0f};
  fogDensity = 0.35f;
}

ENG_REFLECT(Camera) {
  r.field("orthographicSize", &Camera::orthographicSize);
  r.field("backgroundColor", &Camera::backgroundColor);
  r.field("clearBackground", &Camera::clearBackground);
  r.field("depth", &Camera::depth);
  r.field("cullingMask", &Camera::cullingMask);
  r.field("allowFog", &Camera::allowFog);
}

ENG_REFLECT(CameraNoise) {
  r.field("amplitudeGain", &CameraNoise::amplitudeGain);
  r.field("frequencyGain", &CameraNoise::frequencyGain);
  r.field("amplitude", &CameraNoise::amplitude);
  r.field("frequency", &CameraNoise::frequency);
}

ENG_REFLECT(FollowCamera) {
  r.field("follow", &FollowCamera::follow);
  r.field("offset", &FollowCamera::offset);
  r.field("damping", &FollowCamera::damping);
  r.field("camera", &FollowCamera::camera);
  r.field("orthographicSize", &FollowCamera::orthographicSize);
  r.field("priority", &FollowCamera::priority);
}

ENG_REFLECT(Light) {
  r.field("intensity", &Light::intensity);
  r.field("color", &Light::color);
  r.field("range", &Light::range);
}

ENG_REFLECT(Projector) { r.field("material", &Projector::material); }

// ---- camera ----

void Camera::onEnable() { gameObject().runtime().system<RenderSystem>().add(this); }
void Camera::onDisable() { gameObject().runtime().system<RenderSystem>().remove(this); }

// Null when there is no runtime, no render system or no enabled camera, so callers must check. The
// lowest serial decides among untagged cameras, whatever order the system holds them in.
Camera* Camera::main() {
  Runtime* rt = Runtime::currentOrNull();
  RenderSystem* rs = rt ? rt->findSystem<RenderSystem>() : nullptr;
  if (!rs) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : rs->cameras()) {
    if (c->gameObject().compareTag("MainCamera")) return c;
    if (!first || c->serial() < first->serial()) first = c;
  }
  return first;
}

float Camera::viewWidth() const {
  return viewHeight() * static_cast<float>(kViewWidth) / static_cast<float>(kViewHeight);
}

// With orthographicSize 5 the view is 10 units high, so ppu is 360 / 10 = 36. A point one unit
// right of and one above the camera lands at (320 + 36, 180 - 36) = (356, 144). An
// orthographicSize of 0 would divide by zero.
Vec2 Camera::worldToView(Vec3 world) const {
  Vec3 c = transform().position();
  float ppu = static_cast<float>(kViewHeight) / viewHeight();
  return {(world.x - c.x) * ppu + kViewWidth * 0.5f, kViewHeight * 0.5f - (world.y - c.y) * ppu};
}

// The exact inverse of worldToView() for x and y. A pixel carries no depth, so z is the camera's
// own; set it before comparing with objects on another plane.
Vec3 Camera::viewToWorld(Vec2 view) const {
  Vec3 c = transform().position();
  float ppu = static_cast<float>(kViewHeight) / viewHeight();
  return {(view.x - kViewWidth * 0.5f) / ppu + c.x, (kViewHeight * 0.5f - view.y) / ppu + c.y, c.z};
}

// ---- noise ----

Vec2 CameraNoise::step(float dt) {
  // The phase advances even while the gain is 0, so raising the gain later picks the wobble up in
  // mid-course instead of at a fixed start. It is a double so that small steps still count after a
  // long run.
  phase_ += static_cast<double>(dt) * static_cast<double>(frequency * frequencyGain);
  if (amplitudeGain == 0 || amplitude == 0) {
    offset_ = {};
    return offset_;
  }
  // Two sines per axis at unrelated rates: smooth, never quite repeating, within
  // the amplitude.
  double t = phase_ * kTwoPi;
  // The weights 0.6 and 0.4 add up to 1, which bounds each axis to the amplitude times its gain.
  double nx = 0.6 * std::sin(t + 0.3) + 0.4 * std::sin(t * 2.31 + 1.7);
  double ny = 0.6 * std::sin(t * 1.13 + 2.1) + 0.4 * std::sin(t * 2.87 + 0.4);
  float a = amplitude * amplitudeGain;
  offset_ = {static_cast<float>(nx) * a, static_cast<float>(ny) * a};
  return offset_;
}

// ---- follow camera ----

void FollowCamera::onEnable() { gameObject().runtime().system<RenderSystem>().add(this); }
// Forgetting the rig makes the next drive() after enabling start at the target, with no glide from
// the old place.
void FollowCamera::onDisable() {
  gameObject().runtime().system<RenderSystem>().remove(this);
  rigSet_ = false;
}

CameraNoise* FollowCamera::noise() const { return gameObject().getComponent<CameraNoise>(); }

Vec3 FollowCamera::followPoint() const {
  if (!follow) return transform().position();
  return follow->position() + offset;
}

void FollowCamera::drive(float dt) {
  Camera* cam = camera ? camera.get() : Camera::main();
  // The rig tracks the point (with damping); the camera shows the rig plus noise.
  if (!rigSet_) {
    rig_ = follow ? followPoint() : (cam ? cam->transform().position() : transform().position());
    rigSet_ = true;
  }
  // Exponential easing, so the pace does not depend on the frame rate: after `damping` seconds in
  // total, 1 - e^-3, about 95%, of the gap to a still target is closed. Without a target the rig
  // stays where it is and only the noise moves the camera.
  if (follow) {
    Vec3 target = followPoint();
    if (damping > 0 && dt > 0)
      rig_ = rig_ + (target - rig_) * (1.0f - std::exp(-dt * 3.0f / damping));
    else
      rig_ = target;
  }
  Vec2 shake{};
  if (CameraNoise* n = noise(); n && n->enabled()) shake = n->step(dt);
  if (!cam) return;
  Vec3 camPos = cam->transform().position();
  // Keeps the camera's own z, so following a target does not change its distance from the scene.
  Vec3 want{rig_.x + shake.x, rig_.y + shake.y, camPos.z};
  if (want != camPos) cam->transform().setPosition(want);
  if (orthographicSize > 0) cam->orthographicSize = orthographicSize;
}

void Light::onEnable() { gameObject().runtime().system<RenderSystem>().add(this); }
void Light::onDisable() { gameObject().runtime().system<RenderSystem>().remove(this); }

}  // namespace eng::render
