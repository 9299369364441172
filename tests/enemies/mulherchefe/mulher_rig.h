#pragma once
// The final arena for the sorceress's tests: the hurt rig's player and game controller
// (tests/enemies/hurt_rig.h) on a floor from x 180 to 204 with its top at y 18.3, the
// camera shake "shake_att", the six "posi_" points, the achievement hooks, and the
// sorceress made from her template with scripted damage rolls.
#include <gtest/gtest.h>

#include <string>

#include "enemies/mulherchefe/mulherchefe.h"
#include "tests/enemies/hurt_rig.h"

namespace mulher_test {

constexpr float kFloorTop = 18.3f;
constexpr float kPantera = 190.4f;      // "posi_pantera" x
constexpr float kDouble2Y = 19.5f;      // "posi_doublefx2" y
constexpr float kStonesY = 21.5f;       // "posi_pedrascai" y
constexpr float kDouble3Y = 18.9f;      // "posi_doublefx3" y: teleports near the player
constexpr float kTeleportUpY = 18.95f;  // "posi_teleportUP" y: the far side
constexpr int kPlayerAttackLayer = 9;

struct MulherRig : hurt_test::HurtRig {
  CameraShake* arenaShake = nullptr;  // "shake_att"
  int nextRoll = 5;

  MulherRig();
  // The player standing at x.
  void playerAt(float x);
  // The sorceress from her template at (x, on the floor), with `life`; started by one
  // frame unless asked not to. `quiet` stops her turns and leaves her standing (the state
  // machine still runs).
  mulherchefe* makeBoss(float x, int life = 100, bool quiet = false);
  // A collider of the player's attacks (layer 9, off to the side), named `name`.
  eng::Collider2D* makeBlow(const std::string& name = "hitEspada", bool skill = false);
};

}  // namespace mulher_test
