#pragma once
// The rooms and planes tests' world: the player rig (a real player controller on a
// floor, scripted input, a game controller that only holds data) with effect sounds,
// the achievement hooks, the plane-walk controller on a child of the player, one
// collider under each plane's root, and rooms made on demand.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "platform/AchievementController.h"
#include "tests/player/player_rig.h"
#include "world/planes/mapGatilho.h"
#include "world/planes/mapTransissao.h"
#include "world/rooms/respawn.h"

namespace rooms_test {

constexpr float kBackZ = -1.1f;
constexpr float kFrontZ = -13.1f;

struct RoomsRig : player_test::PlayerRig {
  AudioController* audio = nullptr;
  eng::GameObject* walkerObject = nullptr;
  mapTransissao* walker = nullptr;
  eng::GameObject* back = nullptr;   // MapColisor[0]
  eng::GameObject* front = nullptr;  // MapColisor[1]
  eng::Collider2D* backLedge = nullptr;
  eng::Collider2D* frontLedge = nullptr;

  RoomsRig();

  // A room object at `at` with a room controller child "respawn", listed in the game
  // controller's `salas`; the controller starts at the next frame.
  respawn* room(const std::string& name, eng::Vec3 at = {0, 0, kBackZ});
  // A walk trigger where the player's interaction ray meets it, at the plane's z.
  mapGatilho* walkTrigger(const std::string& name, float z, const char* hint);

  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  float pz() const { return player->transform().position().z; }
  void placeAt(float z) {
    eng::Vec3 p = player->transform().position();
    p.z = z;
    player->transform().setPosition(p);
  }
  // Frames until no plane walk runs (at most 3 s); the frames it took.
  int untilWalked();
};

}  // namespace rooms_test
