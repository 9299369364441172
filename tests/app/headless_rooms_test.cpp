// `game --headless` through the play scene's rooms: into the spike room, over its spikes
// and its end wall on the front plane into the west room, the cracked wall broken, the
// secret room's rubble and water passage, back to the back plane and a bed save; then a
// continue from that slot, in which what was used up stays gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/_GameController.h"
#include "core/saveLoad.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "tests/app/armoured_start.h"
#include "tests/core/save_rig.h"
#include "tests/world/rooms/play_rooms.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using testutil::gameOutput;
using testutil::input;

bool contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

TEST(HeadlessRooms, TheWalkFindsTheRoomsUsesUpTheSecretWayAndTheContinueKeepsItGone) {
  testutil::TempDataDir data;
  const std::string walk = testutil::armouredOutput("--scene game --frames 4500" + input("rooms_walk.txt"), data);
  EXPECT_NE(walk.find(" rooms=4 persist=5 plane=back "), std::string::npos) << walk;
  EXPECT_NE(walk.find(" state=GAMEPLAY "), std::string::npos) << walk;
  EXPECT_NE(walk.find(" slots=savegame1 "), std::string::npos) << walk;
  EXPECT_NE(walk.find("input=80/80"), std::string::npos) << walk;
  EXPECT_EQ(walk.find("error:"), std::string::npos) << walk;
  // Under the west room's bat and snail: the bat turns at its wall, the snail drops, and
  // neither costs a life on the way.
  EXPECT_NE(walk.find("\nmorcego colisou com gorund\na\nola\n"), std::string::npos) << walk;
  EXPECT_NE(walk.find("\ncaramujo caiu\n"), std::string::npos) << walk;
  EXPECT_NE(walk.find(" life=6/6 "), std::string::npos) << walk;

  eng::Parsed<PlayerData> saved = PlayerData::read(testutil::store().get("savegame1"));
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->salasEncontradas,
            (std::vector<std::string>{"mapa1sala_inicio", "mapa1sala_espinhos", "mapa1sala_oeste", "mapa1sala_secreta"}));
  for (const char* id : {"sala_oeste_parede", "sala_secreta_entulho", "sala_secreta_agua"})
    EXPECT_TRUE(contains(saved->persist, id)) << id;
  EXPECT_EQ(saved->passagensSecretas, 2) << "the wall and the water passage";
  eng::KeyValueStore::closeShared();

  // From the title into the slot: the player walks the same way and, nothing left in the
  // way, through to the end of the secret room.
  const std::string again = gameOutput("--frames 2200" + input("rooms_continue.txt"), data);
  EXPECT_NE(again.find("scene=game "), std::string::npos) << again;
  EXPECT_NE(again.find(" rooms=4 persist=5 plane=front "), std::string::npos) << again;
  const std::vector<float> end = testutil::playerPosition(again);
  EXPECT_LT(end.empty() ? 0.0f : end[0], -69.0f) << again;
  EXPECT_EQ(again.find("error:"), std::string::npos) << again;

  // The same continue in this process: each room, switched on at its entry, looks its
  // one-time objects up again.
  eng::Runtime rt;
  saveLoad::slot = "savegame1";
  saveLoad::carregando = true;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  rt.stepFrames(320, kFrame);
  _GameController* gc = _GameController::instance.get();
  ASSERT_TRUE(gc && gc->CurrentState == GameState::GAMEPLAY);
  eng::GameObject* west = rooms_test::sceneRoot(rt, "sala_oeste");
  eng::GameObject* secret = rooms_test::sceneRoot(rt, "sala_secreta");
  ASSERT_TRUE(west && secret);
  EXPECT_FALSE(west->activeSelf()) << "only the bed's room is on";
  PlayerController* player = PlayerController::instance.get();
  ASSERT_NE(player, nullptr);

  player->transform().setPosition({-45, 0.75f, -1.1f});
  rt.stepFrames(3, kFrame);
  EXPECT_TRUE(west->activeSelf());
  for (const char* gone : {"parede_secreta", "rachadura", "placa_flecha"}) EXPECT_EQ(west->findPath(gone), nullptr) << gone;
  EXPECT_NE(west->findPath("mostrador/engrenagem"), nullptr);
  EXPECT_TRUE(west->findPath("mostrador/engrenagem")->activeSelf()) << "the gear display shows the water passage's id";

  player->transform().setPosition({-61, 0.75f, -1.1f});
  rt.stepFrames(3, kFrame);
  EXPECT_TRUE(secret->activeSelf());
  EXPECT_FALSE(west->activeSelf());
  for (const char* gone : {"passagem_agua", "cubo_agua"}) EXPECT_EQ(secret->findPath(gone), nullptr) << gone;
  eng::GameObject* rubble = secret->findPath("entulho_colisor");
  ASSERT_NE(rubble, nullptr) << "the rubble shows its broken state";
  EXPECT_FALSE(rubble->getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_EQ(gc->salasEncontradas.size(), 4u);
  saveLoad::carregando = false;
}

}  // namespace

// A turn at a room's edge: a step from the shaft's bed into the fire arena's entry (which
// switches the shaft off) and straight back. The player stands on the shaft's floor again,
// its room on, instead of falling through it into the world below.
TEST(HeadlessRooms, ATurnBackAtARoomsEdgeSwitchesTheRoomLeftOnAgain) {
  testutil::TempDataDir data;
  const std::string turn = data.write("turn.txt",
                                      "10 press <Keyboard>/rightArrow\n"
                                      "40 release <Keyboard>/rightArrow\n"
                                      "41 press <Keyboard>/leftArrow\n"
                                      "70 release <Keyboard>/leftArrow\n")
                               .string();
  const std::string out =
      gameOutput("--scene game --player-at 253.4,-19.5 --frames 150 --input '" + turn + "'", data);
  const std::vector<float> at = testutil::playerPosition(out);
  ASSERT_EQ(at.size(), 3u) << out;
  EXPECT_LT(at[0], 254.0f) << out;
  EXPECT_NEAR(at[1], -19.8f, 0.1f) << "on the shaft's floor: " << out;
  EXPECT_NE(out.find(" ground=1 "), std::string::npos) << out;
}
