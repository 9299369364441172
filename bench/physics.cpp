// A typical room stepped through the host's physics, and the same bodies stepped on raw
// Box2D in the same run; prints the ratio host / raw.
//
// The room: 10 static platforms, 50 walking enemies (dynamic, rotation frozen, turning
// every second), 100 static trigger sensors along their paths, 20 rays per step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kPlatforms = 10;
constexpr int kEnemies = 50;
constexpr int kSensors = 100;
constexpr int kRays = 20;
constexpr int kTurnEvery = 50;  // steps
constexpr float kStep = 0.02f;
constexpr int kWarmSteps = 100;

float platformY(int i) { return static_cast<float>(i % 3) * 3.0f; }
float platformX(int i) { return static_cast<float>(i) * 10.0f; }
eng::Vec2 enemyStart(int e) {
  const int p = e % kPlatforms, k = e / kPlatforms;
  return {platformX(p) - 3.0f + static_cast<float>(k) * 1.5f, platformY(p) + 0.8f};
}
eng::Vec2 sensorAt(int s) {
  const int p = s % kPlatforms, k = s / kPlatforms;
  return {platformX(p) - 4.0f + static_cast<float>(k) * 0.9f, platformY(p) + 0.9f};
}
float speedAt(int e, long long step) { return ((step / kTurnEvery + e) % 2 == 0) ? 1.5f : -1.5f; }

// Counts what it hears, as the game's receivers would.
class Listener : public eng::Behaviour {
  ENG_TYPE(Listener)
  long long heard = 0;
  void onTriggerEnter2D(eng::Collider2D&) override { ++heard; }
  void onTriggerStay2D(eng::Collider2D&) override { ++heard; }
  void onTriggerExit2D(eng::Collider2D&) override { ++heard; }
  void onCollisionEnter2D(const eng::Collision2D&) override { ++heard; }
  void onCollisionStay2D(const eng::Collision2D&) override { ++heard; }
};

// ---- through the host ----

struct HostRoom {
  eng::Runtime rt;
  eng::PhysicsWorld& world = rt.system<eng::PhysicsWorld>();
  std::vector<eng::Rigidbody2D*> enemies;
  long long steps = 0;

  HostRoom() {
    for (int i = 0; i < kPlatforms; ++i) {
      auto* go = rt.createObject("platform");
      go->setLayer(1);
      go->transform().setPosition({platformX(i), platformY(i), 0});
      go->addComponent<eng::BoxCollider2D>()->setSize({9, 0.5f});
    }
    for (int s = 0; s < kSensors; ++s) {
      auto* go = rt.createObject("sensor");
      go->setLayer(14);
      const eng::Vec2 p = sensorAt(s);
      go->transform().setPosition({p.x, p.y, 0});
      auto* c = go->addComponent<eng::BoxCollider2D>();
      c->setSize({0.4f, 0.4f});
      c->setTrigger(true);
      go->addComponent<Listener>();
    }
    for (int e = 0; e < kEnemies; ++e) {
      auto* go = rt.createObject("enemy");
      go->setLayer(8);
      const eng::Vec2 p = enemyStart(e);
      go->transform().setPosition({p.x, p.y, 0});
      auto* rb = go->addComponent<eng::Rigidbody2D>();
      rb->setFreezeRotation(true);
      go->addComponent<eng::BoxCollider2D>()->setSize({0.8f, 1.0f});
      go->addComponent<Listener>();
      enemies.push_back(rb);
    }
    for (int i = 0; i < kWarmSteps; ++i) step();
  }

  float step() {
    ++steps;
    for (int e = 0; e < kEnemies; ++e) enemies[e]->setVelocityX(speedAt(e, steps));
    world.fixedStep(kStep);
    float sum = 0;
    for (int r = 0; r < kRays; ++r) {
      const eng::Vec2 from = enemies[r]->position();
      if (auto hit = world.raycast(from, {0, -1}, 1.0f, 1 << 1)) sum += hit.distance;
    }
    return sum;
  }
};

// ---- raw Box2D ----
//
// The same room with what the host adds around Box2D done by hand, as plainly as a
// game without the host would: a layer filter, a contact listener, each contact told to
// both sides on enter, on every step it stays and on exit, and the bodies' poses
// written back to a pose per object.

struct RawRoom {
  // What a fixture stands for: its layer and whoever hears of its contacts.
  struct Owner {
    int layer = 0;
    bool trigger = false;
    bool listens = false;
    long long heard = 0;
    float x = 0, y = 0, angle = 0;  // the pose written back after each step
  };

  struct LayerFilter : b2ContactFilter {
    unsigned collides[32] = {};
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      const Owner* oa = owner(a);
      const Owner* ob = owner(b);
      return ((collides[oa->layer] >> ob->layer) & 1u) != 0;
    }
  };

  // Touching pairs as Box2D reports them; each step tells enter, stay and exit.
  struct Contacts : b2ContactListener {
    struct Key {
      const b2Fixture* a;
      const b2Fixture* b;
      bool operator==(const Key&) const = default;
    };
    struct KeyHash {
      size_t operator()(const Key& k) const {
        return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
      }
    };
    struct State {
      bool touching = true;
    };
    std::unordered_map<Key, State, KeyHash> pairs;
    static Key keyOf(b2Contact* c) {
      const b2Fixture* a = c->GetFixtureA();
      const b2Fixture* b = c->GetFixtureB();
      return a < b ? Key{a, b} : Key{b, a};
    }
    void BeginContact(b2Contact* c) override { pairs[keyOf(c)].touching = true; }
    void EndContact(b2Contact* c) override {
      if (auto it = pairs.find(keyOf(c)); it != pairs.end()) it->second.touching = false;
    }
    void deliver() {
      for (auto it = pairs.begin(); it != pairs.end();) {
        Owner* a = owner(it->first.a);
        Owner* b = owner(it->first.b);
        // enter, stay or exit: each heard by both sides that listen (platforms do not)
        if (a->listens) ++a->heard;
        if (b->listens) ++b->heard;
        if (!it->second.touching) it = pairs.erase(it);
        else ++it;
      }
    }
  };

  static Owner* owner(const b2Fixture* f) {
    return reinterpret_cast<Owner*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }

  LayerFilter filter;
  Contacts contacts;
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<std::unique_ptr<Owner>> owners;
  std::vector<b2Body*> enemies;
  std::vector<std::pair<b2Body*, Owner*>> moving;
  long long steps = 0;

  struct Closest : b2RayCastCallback {
    float fraction = -1;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fr) override {
      if (owner(f)->layer != 1) return -1;
      fraction = fr;
      return fr;
    }
  };

  // The layers meet as the game's collision matrix says (the host reads the same file).
  explicit RawRoom(const eng::PhysicsSettings& layers) {
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b)
        if (layers.layersCollide(a, b)) filter.collides[a] |= 1u << b;
    world.SetContactFilter(&filter);
    world.SetContactListener(&contacts);
    auto ownerFor = [&](int layer, bool trigger) {
      owners.push_back(std::make_unique<Owner>());
      owners.back()->layer = layer;
      owners.back()->trigger = trigger;
      owners.back()->listens = layer != 1;
      return owners.back().get();
    };
    auto staticBox = [&](eng::Vec2 p, float hx, float hy, bool sensor, int layer) {
      b2BodyDef def;
      def.position.Set(p.x, p.y);
      b2Body* b = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(hx, hy);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.isSensor = sensor;
      fd.friction = 0.4f;
      fd.userData.pointer = reinterpret_cast<uintptr_t>(ownerFor(layer, sensor));
      b->CreateFixture(&fd);
    };
    for (int i = 0; i < kPlatforms; ++i) staticBox({platformX(i), platformY(i)}, 4.5f, 0.25f, false, 1);
    for (int s = 0; s < kSensors; ++s) staticBox(sensorAt(s), 0.2f, 0.2f, true, 14);
    for (int e = 0; e < kEnemies; ++e) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      const eng::Vec2 p = enemyStart(e);
      def.position.Set(p.x, p.y);
      b2Body* b = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(0.4f, 0.5f);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 1;
      fd.friction = 0.4f;
      Owner* o = ownerFor(8, false);
      fd.userData.pointer = reinterpret_cast<uintptr_t>(o);
      b->CreateFixture(&fd);
      b2MassData md;
      b->GetMassData(&md);
      md.mass = 1;
      b->SetMassData(&md);
      enemies.push_back(b);
      moving.emplace_back(b, o);
    }
    for (int i = 0; i < kWarmSteps; ++i) step();
  }

  float step() {
    ++steps;
    for (int e = 0; e < kEnemies; ++e) {
      b2Vec2 v = enemies[e]->GetLinearVelocity();
      v.x = speedAt(e, steps);
      enemies[e]->SetLinearVelocity(v);
    }
    world.Step(kStep, 8, 3);
    for (auto& [body, o] : moving) {
      const b2Vec2 p = body->GetPosition();
      o->x = p.x;
      o->y = p.y;
      o->angle = body->GetAngle();
    }
    contacts.deliver();
    float sum = 0;
    for (int r = 0; r < kRays; ++r) {
      const b2Vec2 from = enemies[r]->GetPosition();
      Closest c;
      world.RayCast(&c, from, from + b2Vec2(0, -1));
      if (c.fraction >= 0) sum += c.fraction;
    }
    return sum;
  }
};

void BM_RoomHost(benchmark::State& state) {
  HostRoom room;
  for (auto _ : state) benchmark::DoNotOptimize(room.step());
  long long heard = 0;
  for (Listener* l : room.rt.findObjectsOfType<Listener>()) heard += l->heard;
  state.counters["contacts/step"] = static_cast<double>(heard) / static_cast<double>(room.steps);
  int standing = 0;
  for (eng::Rigidbody2D* rb : room.enemies) standing += rb->position().y > -1.0f;
  state.counters["enemies on platforms"] = standing;
}
BENCHMARK(BM_RoomHost)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// The collision matrix of the game's settings, as the host loads it.
// (Read once, while no other runtime is alive.)
const eng::PhysicsSettings& gameLayers() {
  static const eng::PhysicsSettings settings = [] {
    eng::Runtime rt;
    return rt.system<eng::PhysicsWorld>().settings();
  }();
  return settings;
}

void BM_RoomRaw(benchmark::State& state) {
  RawRoom room(gameLayers());
  for (auto _ : state) benchmark::DoNotOptimize(room.step());
  long long heard = 0;
  for (const auto& o : room.owners) heard += o->heard;
  state.counters["contacts/step"] = static_cast<double>(heard) / static_cast<double>(room.steps);
}
BENCHMARK(BM_RoomRaw)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);

// Keeps the median time per step of each benchmark (the machine is shared: single runs
// are noisy) to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perStep;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.run_name.function_name;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (median || (r.run_type == Run::RT_Iteration && !perStep.count(name))) perStep[name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

ENG_REFLECT_NAMED(Listener, "BenchPhysicsListener") { (void)r; }

// The two rooms stepped in alternating blocks, so that both see the same load on a
// shared machine; the median of the blocks' ratios.
double interleavedRatio() {
  using Clock = std::chrono::steady_clock;
  const eng::PhysicsSettings layers = gameLayers();
  HostRoom host;
  RawRoom raw(layers);
  std::vector<double> ratios;
  float sink = 0;
  for (int block = 0; block < 41; ++block) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 100; ++i) sink += host.step();
    const auto t1 = Clock::now();
    for (int i = 0; i < 100; ++i) sink += raw.step();
    const auto t2 = Clock::now();
    ratios.push_back(std::chrono::duration<double>(t1 - t0).count() / std::chrono::duration<double>(t2 - t1).count());
  }
  benchmark::DoNotOptimize(sink);
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  eng::setStderrLevel(eng::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto host = reporter.perStep.find("BM_RoomHost");
  auto raw = reporter.perStep.find("BM_RoomRaw");
  if (host != reporter.perStep.end() && raw != reporter.perStep.end() && raw->second > 0)
    std::printf("physics room: host %.1f us, raw %.1f us per step (medians), ratio %.3f\n", host->second,
                raw->second, host->second / raw->second);
  std::printf("physics room: ratio host / raw, interleaved = %.3f (aim: below 1.1)\n", interleavedRatio());
  return 0;
}
