#pragma once
// What the marionette and fire boss tests share: a game controller that only holds data
// (free play, damage 5 to 9, INT 3), an audio controller with its music and effect
// sources and tables, the achievement hooks, the camera shake on "shake_att", a player
// that only holds data, a floor on layer 1, hit colliders on layer 9 and scripted
// damage rolls.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "player/PlayerController.h"
#include "world/camera/CameraShake.h"
#include "tests/dormant.h"

namespace boss_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGroundLayer = 1;
constexpr int kHitLayer = 9;

struct BossRig {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  AudioController* audio = nullptr;
  CameraShake* shake = nullptr;
  eng::GameObject* player = nullptr;
  PlayerController* pc = nullptr;
  std::deque<int> rolls;  // damage rolls, in order; the lower end once empty
  std::vector<std::pair<int, int>> asked;

  BossRig();

  // A dormant component (its object active, the component switched off, as the scene
  // data of the fight's host objects has it).
  template <class T>
  static T* dormant(eng::GameObject* go) {
    return testutil::dormant<T>(go);
  }
  // An animator on `go` whose controller has these states and no transitions.
  static eng::Animator* animator(eng::GameObject* go, const std::vector<std::string>& states,
                                 const std::vector<std::string>& bools = {}, const std::vector<std::string>& triggers = {});
  // A trigger collider on `layer` (9 by default) named `name`, far from everything; with
  // `skill` it carries a skill marker.
  eng::Collider2D* hitter(const std::string& name = "golpe", bool skill = false, int layer = kHitLayer);
  std::function<int(int, int)> rollSource();

  void frames(int n) { rt.stepFrames(n, kFrame); }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Live objects (not being removed, no templates) of that name.
  int count(const std::string& name) const;
};

}  // namespace boss_test
