/*
 * Emits, moves and draws short-lived particles. play() starts a cycle, simulate() ages particles
 * and emits new ones, and draw() reads the result without changing it. Two flags carry the state:
 * emitting_ says new particles may come, while playing_ stays set until the last one has died.
 * Random values come from the system's own generator, so effects do not disturb the sequence of
 * the game's shared random source.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/runtime.h"
#include "engine/time/time.h"

namespace eng::render {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

ENG_REFLECT(ParticleSystem) {
  r.field("playOnAwake", &ParticleSystem::playOnAwake);
  r.field("loop", &ParticleSystem::loop);
  r.field("duration", &ParticleSystem::duration);
  r.field("emissionRate", &ParticleSystem::emissionRate);
  r.field("burst", &ParticleSystem::burst);
  r.field("lifetime", &ParticleSystem::lifetime);
  r.field("startSpeed", &ParticleSystem::startSpeed);
  r.field("direction", &ParticleSystem::direction);
  r.field("spread", &ParticleSystem::spread);
  r.field("gravity", &ParticleSystem::gravity);
  r.field("startSize", &ParticleSystem::startSize);
  r.field("startColor", &ParticleSystem::startColor);
  r.field("endColor", &ParticleSystem::endColor);
  r.field("maxParticles", &ParticleSystem::maxParticles);
  r.field("sprite", &ParticleSystem::sprite);
  r.field("seed", &ParticleSystem::seed);
  reflectRenderer(r);
  r.method("Play", &ParticleSystem::play);
}

void ParticleSystem::awake() {
  // A seed of 0 means one derived from the object's serial, so different objects start
  // differently. Seeding here and not in play() lets a replay continue the sequence instead of
  // repeating the same burst.
  rng_ = seed ? seed : static_cast<std::uint32_t>(gameObject().serial() * 2654435761u + 1u);
}

void ParticleSystem::onDisable() {
  Renderer::onDisable();
  gameObject().runtime().system<RenderSystem>().removeParticles(this);
  // Clears this system's own particles at once; children are left alone.
  stop(false, true);
}

void ParticleSystem::onEnable() {
  Renderer::onEnable();
  gameObject().runtime().system<RenderSystem>().addParticles(this);
  if (playOnAwake) play();
}

void ParticleSystem::draw(const WorldItem& item, DrawContext& ctx) const {
  const Camera& cam = *ctx.camera;
  // At least one pixel, so small particles do not vanish when the camera shows a large area.
  const float size = std::max(startSize * pixelsPerUnit(cam), 1.0f);
  for (const auto& q : particles_) {
    const float k = std::min(q.age / q.life, 1.0f);
    const Color c{lerp(startColor.r, endColor.r, k), lerp(startColor.g, endColor.g, k),
                  lerp(startColor.b, endColor.b, k), lerp(startColor.a, endColor.a, k)};
    const Vec2 at = cam.worldToView(q.position);
    DrawCall d;
    d.kind = DrawKind::Particle;
    d.dest = {at.x - size / 2, at.y - size / 2, size, size};
    if (!inView(d.dest)) continue;
    d.object = gameObject().name;
    d.sprite = sprite;
    d.color = drawableColor(c);
    d.layer = item.layer;
    d.order = item.order;
    d.z = item.z;
    ctx.push(std::move(d));
  }
}

float ParticleSystem::nextRandom() {
  // The low bits of such a generator repeat after short periods, so the lowest 8 are dropped. The
  // other 24 divided by 2^24 give a value from 0 up to but not including 1.
  rng_ = rng_ * 1664525u + 1013904223u;
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// Living particles stay, so calling this on a playing system adds another burst to them. The burst
// comes from here alone; a loop wrapping round in simulate() does not repeat it.
void ParticleSystem::play() {
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  if (burst > 0) emit(burst);
}

// Without clearing, playing_ stays set while particles remain, and simulate() drops it after the
// last one. Children are told not to recurse, because the search below each child already reaches
// the deeper levels.
void ParticleSystem::stop(bool withChildren, bool clearParticles) {
  emitting_ = false;
  if (clearParticles) particles_.clear();
  if (particles_.empty()) playing_ = false;
  if (withChildren)
    for (GameObject* ch : gameObject().children())
      for (ParticleSystem* p : ch->getComponentsInChildren<ParticleSystem>(true)) p->stop(false, clearParticles);
}

void ParticleSystem::clear(bool withChildren) {
  particles_.clear();
  if (withChildren)
    for (GameObject* ch : gameObject().children())
      for (ParticleSystem* p : ch->getComponentsInChildren<ParticleSystem>(true)) p->particles_.clear();
}

void ParticleSystem::emit(int count) {
  Vec3 origin = transform().position();
  // Particles beyond maxParticles are dropped, not queued for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // With direction 90 and spread 30 the angle runs from 75 to just under 105 degrees. Each
    // particle takes its random values in the order angle, speed, life; changing that order
    // changes the look of a given seed.
    float angle = (direction + (nextRandom() - 0.5f) * spread) * kDegToRad;
    float speed = startSpeed * (0.6f + 0.4f * nextRandom());
    Particle p;
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps the division age / life in draw() away from zero.
    p.life = std::max(lifetime * (0.75f + 0.25f * nextRandom()), 0.001f);
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += Vec3{p.velocity.x * dt, p.velocity.y * dt, 0};
  }
  // The dead go before new ones are emitted, so their places under maxParticles are free in the
  // same step. New particles are shown at the origin first and move from the next step on.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (playing_ && emitting_) {
    cycleTime_ += dt;
    // Carries the fraction over: at rate 10 and dt 0.25 the first step owes 2.5 and emits 2, the
    // next owes 3 and emits 3.
    emitDebt_ += emissionRate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    if (n > 0) emit(n);
    // A loop keeps the overshoot, so a duration of 2 reached at 2.1 goes on from 0.1 and the
    // cycles do not drift. The lower limit on the divisor avoids a NaN from fmod when the duration
    // is 0.
    if (cycleTime_ >= duration) {
      if (loop)
        cycleTime_ = std::fmod(cycleTime_, std::max(duration, 0.001f));
      else
        emitting_ = false;
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

bool ParticleSystem::isAlive(bool withChildren) const {
  // Particles left over after emission ends still count, so this stays true after a stop() that
  // did not clear them.
  if (isEmitting() || !particles_.empty()) return true;
  if (!withChildren) return false;
  for (GameObject* ch : gameObject().children())
    for (ParticleSystem* p : ch->getComponentsInChildren<ParticleSystem>(true))
      if (p->isEmitting() || p->particleCount() > 0) return true;
  return false;
}

}  // namespace eng::render
