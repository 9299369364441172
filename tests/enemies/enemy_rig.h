#pragma once
// The smallest fight the enemy tests need: a game controller that only holds data (free
// play, damage 5 to 9, experience 0 of 100), an audio controller with its effect table,
// the achievement hooks, the camera shake on "shake_att", a player that only holds data
// (its animator, second effect source and grab hand), a floor, and one enemy with a
// damage receiver, body, collider, sprite and an animator without transitions (so the
// triggers a blow sets stay set). Rolls come from scripted lists.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/EnemyDamage.h"
#include "enemies/EnemyDamageVoador.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "player/classeSkill.h"
#include "world/camera/CameraShake.h"

namespace enemy_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGroundLayer = 1;
constexpr int kEnemyLayer = 8;
constexpr int kHitLayer = 9;
inline const eng::Color kNormal{1, 1, 1, 1};
inline const eng::Color kFlash{1, 0, 0, 1};

// Counts the messages an object receives: the loot message, the individual message of
// the scene data below, and the message an enemy sends to whatever struck it.
class EnemyProbe : public eng::Behaviour {
  ENG_TYPE(EnemyProbe)
  int dropas = 0;
  int golpes = 0;
  int mensagens = 0;
  void dropa() { ++dropas; }
  void golpeado() { ++golpes; }
  void mensagemDoInimigo() { ++mensagens; }
};

// Values taken from a list, in order; every request is recorded.
template <class T>
struct Scripted {
  std::deque<T> values;
  std::vector<std::pair<T, T>> asked;
  std::function<T(T, T)> source() {
    return [this](T lo, T hi) {
      asked.emplace_back(lo, hi);
      EXPECT_FALSE(values.empty()) << "an unscripted roll in [" << lo << ", " << hi << "]";
      if (values.empty()) return lo;
      const T v = values.front();
      values.pop_front();
      return v;
    };
  }
};

struct EnemyRig {
  enum class Kind { Ground, Flier };

  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  AudioController* audio = nullptr;
  CameraShake* shake = nullptr;
  eng::GameObject* player = nullptr;
  PlayerController* pc = nullptr;
  eng::Animator* playerAnim = nullptr;
  eng::GameObject* hand = nullptr;  // the player's BalaoPosition
  eng::GameObject* enemy = nullptr;
  EnemyDamage* dmg = nullptr;            // Kind::Ground
  EnemyDamageVoador* flier = nullptr;    // Kind::Flier
  eng::Animator* anim = nullptr;
  eng::Rigidbody2D* body = nullptr;
  eng::render::SpriteRenderer* sprite = nullptr;
  EnemyProbe* probe = nullptr;
  Scripted<int> rolls;
  Scripted<float> times;

  // `configure` runs before the enemy wakes, as scene data would set its fields.
  explicit EnemyRig(Kind kind = Kind::Ground, const std::function<void(EnemyRig&)>& configure = {});
  explicit EnemyRig(const std::function<void(EnemyRig&)>& configure) : EnemyRig(Kind::Ground, configure) {}

  // A hit collider (layer 9) tagged `tag`, parked away from the enemy; with `skill` >= 1
  // it carries a skill record of that factor (0: a record without the skill flag).
  eng::Collider2D* hitter(const std::string& tag, int skill = -1);
  // The contact entry, as the physics step calls it.
  void blow(eng::Collider2D* h);
  // A blow with its damage roll scripted (and a block roll first for ordinary blows on
  // the ground enemy). A blocked blow leaves its damage roll unused: clear it.
  void strike(eng::Collider2D* h, int damage, int blockRoll = 99);

  void frames(int n) { rt.stepFrames(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Whether the enemy's trigger is set (the test animator has no transitions).
  bool trig(const char* name) const { return anim->getBool(name); }
  float life() const { return dmg ? dmg->life : flier->life; }
  bool imune() const { return dmg ? dmg->imune : flier->imune; }
  // Live objects (not being removed) of that name.
  int count(const std::string& name) const;
  eng::GameObject* live(const std::string& name) const;
};

}  // namespace enemy_test
