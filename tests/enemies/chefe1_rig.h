#pragma once
// A small arena for the shelled brute: the player's room with two walls tagged
// "Finish", the brute between them with its body, colliders, animator, own camera
// shake, probe points and templates, and a hitter to touch it with.
#include <string>

#include "enemies/chefe1/chefe1.h"
#include "tests/player/player_rig.h"

namespace chefe1_test {

constexpr int kEnemyLayer = 8;
constexpr int kWallLayer = 10;
constexpr int kShellLayer = 14;  // Pickup: the brute walks over its shell
constexpr float kWallX = 12;

// Stands in for a thrown lamp: counts the lamp message.
class LampProbe : public eng::Behaviour {
  ENG_TYPE(LampProbe)
  int breaks = 0;
  void destroiluminaria() { ++breaks; }
};

struct BruteRig : player_test::PlayerRig {
  eng::GameObject* boss = nullptr;
  chefe1* brute = nullptr;
  eng::Rigidbody2D* bossBody = nullptr;
  eng::GameObject* leftWall = nullptr;
  eng::GameObject* rightWall = nullptr;

  // The brute waits to start until the next frame; its fight starts with vidacheck.
  explicit BruteRig(float vida = 60, float vidaMaxima = 60);

  // An object touching nothing, on `layer` with `tag`, carrying a lamp probe.
  eng::Collider2D* hitter(int layer, const std::string& tag);
  // The brute's trigger contact with that collider, as the physics step delivers it.
  void touch(eng::Collider2D& c) { brute->onTriggerEnter2D(c); }
  // Steps frames until `seconds` of game time have passed since `from`.
  void until(double from, double seconds);
  double now() const { return eng::Time::time; }
  int count(const std::string& name) const;  // live objects of that name
};

}  // namespace chefe1_test
