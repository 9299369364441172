// Small components for the sample scene "sandbox", which shows scene data at work in
// a headless run: a spinner, a spawner that copies a template at an anchor, and the
// mover the template carries.
#include "engine/engine.h"
#include "engine/scene/prefab.h"

namespace app {

class SandboxSpinner : public eng::Behaviour {
  ENG_TYPE(SandboxSpinner)
  float degreesPerSecond = 90;
  void update() override { transform().rotate({0, 0, degreesPerSecond * eng::Time::deltaTime}); }
};

class SandboxMover : public eng::Behaviour {
  ENG_TYPE(SandboxMover)
  eng::Vec3 velocity{1, 0, 0};
  float lifetime = 2;
  void start() override { eng::destroy(&gameObject(), lifetime); }
  void update() override { transform().translate(velocity * eng::Time::deltaTime, true); }
};

class SandboxSpawner : public eng::Behaviour {
  ENG_TYPE(SandboxSpawner)
  eng::Ref<eng::Prefab> copyOf;
  eng::Ref<eng::Transform> anchor;
  float interval = 0.5f;
  int spawned = 0;

  void start() override { startRoutine("spawn"); }
  eng::Routine spawn() {
    for (;;) {
      if (copyOf && anchor) {
        eng::instantiate(copyOf, anchor->position(), anchor->rotation());
        ++spawned;
      }
      co_await eng::wait(interval);
    }
  }
};

ENG_REFLECT(SandboxSpinner) { r.field("degreesPerSecond", &SandboxSpinner::degreesPerSecond); }

ENG_REFLECT(SandboxMover) {
  r.field("velocity", &SandboxMover::velocity);
  r.field("lifetime", &SandboxMover::lifetime);
}

ENG_REFLECT(SandboxSpawner) {
  r.field("copyOf", &SandboxSpawner::copyOf);
  r.field("anchor", &SandboxSpawner::anchor);
  r.field("interval", &SandboxSpawner::interval);
  r.method("spawn", &SandboxSpawner::spawn);
}

}  // namespace app
