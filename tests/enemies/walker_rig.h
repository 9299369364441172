#pragma once
// The smallest room the movers' tests need: a game controller in free play that only
// holds data, a player that only holds data (a box on the player's layer, no body, placed
// by the test), a platform of real geometry, an optional wall, and one enemy: a body
// with its box, an animator without transitions (so its triggers stay set until the
// test reads them), a damage receiver for its sounds, and the walker or the patrol.
// The movers' spells come from a scripted source.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/_GameController.h"
#include "enemies/EnemyDamage.h"
#include "enemies/InteligenciaArtificial.h"
#include "enemies/patrulha.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "player/PlayerController.h"

namespace walker_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGroundLayer = 1;
constexpr int kPlayerLayer = 15;  // "Player"
constexpr int kEnemyLayer = 8;
constexpr int kWallLayer = 10;

// Counts the messages a projectile receives.
class ShotProbe : public eng::Behaviour {
  ENG_TYPE(ShotProbe)
  int espelhas = 0;
  void espelha() { ++espelhas; }
};

// A source of spell lengths: `pick` decides each from its range; every request is
// recorded.
struct Spells {
  std::function<float(float, float)> pick = [](float lo, float) { return lo; };
  std::vector<std::pair<float, float>> asked;
  std::function<float(float, float)> source() {
    return [this](float lo, float hi) {
      asked.emplace_back(lo, hi);
      return pick(lo, hi);
    };
  }
};

struct WalkerRig {
  enum class Kind { Walker, Patrol };

  struct Layout {
    float platformLeft = -3, platformRight = 3;  // top at y 0
    bool wall = false;                           // a wall on the platform at wallX
    float wallX = 2;
    float enemyX = 0;
    eng::Vec3 player{-30, 0.7f, 0};  // far away, on no ray
  };

  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  eng::GameObject* player = nullptr;
  PlayerController* pc = nullptr;
  eng::GameObject* enemy = nullptr;
  eng::Rigidbody2D* body = nullptr;
  eng::Animator* anim = nullptr;
  EnemyDamage* dmg = nullptr;
  InteligenciaArtificial* ai = nullptr;  // Kind::Walker
  patrulha* patrol = nullptr;            // Kind::Patrol
  Spells spells;

  // `configure` runs before the enemy's start, as scene data would set its fields.
  explicit WalkerRig(Kind kind, const Layout& layout, const std::function<void(WalkerRig&)>& configure = {});
  explicit WalkerRig(const std::function<void(WalkerRig&)>& configure) : WalkerRig(Kind::Walker, Layout{}, configure) {}

  void frames(int n) { rt.stepFrames(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  float x() const { return enemy->transform().position().x; }
  float y() const { return enemy->transform().position().y; }
  float scaleX() const { return enemy->transform().localScale().x; }
  float vx() const { return body->velocity().x; }
  // Whether the trigger is set (the test animator has no transitions to consume it).
  bool atacar() const { return anim->getBool("atacar"); }
  void movePlayer(eng::Vec3 at) { player->transform().setPosition(at); }
  // A child of the enemy at that local position.
  eng::Transform* point(const char* name, eng::Vec3 at);
};

// A walker on the platform that walks whenever it may: rests and walks take their
// shortest length and random turns are off.
inline void walks(WalkerRig& t) {
  t.ai->horizontalNoAgree = true;
  t.ai->mirror = false;
  t.ai->DescancaEm = 0.05f;
  t.ai->LayerComChao = eng::LayerMask::of(kGroundLayer);
  t.ai->LayerDoPlayer = eng::LayerMask::of(kPlayerLayer);
  t.ai->layerDoTarget = eng::LayerMask::of(kPlayerLayer);
  t.ai->LayerDaParede = eng::LayerMask::of(kWallLayer);
  t.spells.pick = [](float lo, float hi) { return hi == 2 * lo ? 60.0f : lo; };  // rests short, walks long
}

}  // namespace walker_test
