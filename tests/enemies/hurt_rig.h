#pragma once
// The player's room (tests/player/player_rig.h) with what the player-hurt routine and the
// death sequence reach: a camera shake on the game controller's object, an audio
// controller with its music and effect sources, the player's hurt effect and coin
// templates, scripted rolls for the death coins, a bed, a screen fade and a room.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/AudioController.h"
#include "enemies/DanoSimples.h"
#include "tests/player/player_rig.h"
#include "world/camera/CameraShake.h"

namespace hurt_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHitboxLayer = 11;
constexpr float kMusicVolume = 0.8f;

// Rolls taken from a list, in order; once it is empty, the lower end of each range.
struct ScriptedRolls {
  std::deque<int> values;
  std::vector<std::pair<int, int>> asked;
  std::function<int(int, int)> source();
};

// A carried box: counts the "outpickup" messages it receives.
class BoxProbe : public eng::Behaviour {
  ENG_TYPE(BoxProbe)
  int outpickups = 0;
  void outpickup() { ++outpickups; }
};

struct HurtRig : player_test::PlayerRig {
  CameraShake* shake = nullptr;
  AudioController* audio = nullptr;
  eng::GameObject* room = nullptr;  // the room of salas, holding the bed
  eng::Animator* bed = nullptr;
  eng::Animator* fade = nullptr;
  ScriptedRolls rolls;

  HurtRig();

  // A trigger with a hitbox at `at`, started by one frame.
  DanoSimples* makeHitbox(const std::string& name, eng::Vec3 at, eng::Vec2 size = {0.3f, 0.3f}, int dano = 1);
  // Whether `routine` was started on `b`: it runs, or the host said that b has none.
  bool started(const eng::Behaviour& b, const std::string& routine) const;
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
  // Live objects (not being removed) of that name.
  int count(const std::string& name) const;
};

}  // namespace hurt_test
