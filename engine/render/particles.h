#pragma once
// Particle systems: points that are emitted, move, fade and die; drawn as small
// squares or a sprite. Simulated in scaled time, in world space, in the frame's
// animation step, while enabled on an active object.
//
// Switching one off (the component or its object) stops it and clears its
// particles; switching it on again plays it from the start when it plays on awake.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour/reflect.h"
#include "engine/object/math.h"
#include "engine/render/renderer.h"

namespace eng::render {

class ParticleSystem : public Renderer {
  ENG_TYPE(ParticleSystem)
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5.0f;       // seconds of emission per cycle
  float emissionRate = 10.0f;  // particles per second
  int burst = 0;               // particles emitted at once when playing starts
  float lifetime = 1.0f;
  float startSpeed = 2.0f;
  float direction = 90.0f;  // degrees, 0 = +x, 90 = up
  float spread = 360.0f;    // degrees around `direction`
  float gravity = 0.0f;     // world units per second squared, downwards
  float startSize = 0.15f;  // world units
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  int maxParticles = 200;
  std::string sprite;  // empty: squares
  std::uint32_t seed = 0;  // 0: taken from the object

  struct Particle {
    Vec3 position;
    Vec2 velocity;
    float age = 0;
    float life = 1;
  };

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  bool hasContent() const override { return !particles_.empty(); }
  void draw(const WorldItem& item, DrawContext& ctx) const override;

  void play();
  // Stops emitting; living particles run out unless cleared.
  void stop(bool withChildren = true, bool clearParticles = false);
  void clear(bool withChildren = true);
  void emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Whether this system, or with `withChildren` any system below it, still emits
  // or shows particles.
  bool isAlive(bool withChildren = true) const;
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the simulation (the animation step calls it with the frame's scaled time).
  void simulate(float dt);

 private:
  float nextRandom();  // [0, 1)
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  std::uint32_t rng_ = 0;
};

}  // namespace eng::render
