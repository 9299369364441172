// The play scene's third pig station, on the climb below the final arena: its mark on the
// climb lists it (and shows its button once), and a ride from the hall of doors' station
// ends there, out of the pig beside the room's bed, the climb entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/_GameController.h"
#include "core/saveLoad.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/selectable.h"
#include "player/PlayerController.h"
#include "tests/core/save_rig.h"
#include "tests/world/rooms/play_rooms.h"
#include "world/teleports/porco_teleport.h"
#include "world/teleports/portal.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kButton = "text_map5";

int seconds(float s) { return static_cast<int>(s * 60.0f + 0.5f); }

TEST(StationUnderTheFinalArena, ItsMarkListsItAndTheRideFromTheHallOfDoorsEndsByTheClimbsBed) {
  testutil::TempDataDir data;
  eng::Runtime rt;
  saveLoad::carregando = false;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  eng::GameObject* playerObject = rooms_test::sceneRoot(rt, "player");
  ASSERT_NE(playerObject, nullptr);
  rt.stepFrames(seconds(0.5f), kFrame);
  _GameController* gc = _GameController::instance.get();
  PlayerController* player = PlayerController::instance.get();
  ASSERT_TRUE(gc && player);
  eng::GameObject* hud = rooms_test::sceneRoot(rt, "teleporteHud");
  ASSERT_NE(hud, nullptr);
  eng::GameObject* button = hud->findPath(std::string("panel/") + kButton);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->activeSelf()) << "not listed before the climb";

  // Onto the mark on the climb's floor, twice.
  for (int pass = 0; pass < 2; ++pass) {
    playerObject->transform().setPosition({162.0f, 7.6f, -1.1f});
    rt.stepFrames(seconds(0.3f), kFrame);
    playerObject->transform().setPosition({166.5f, 7.6f, -1.1f});
    rt.stepFrames(seconds(0.3f), kFrame);
  }
  EXPECT_EQ(std::count(gc->portal.begin(), gc->portal.end(), kButton), 1) << "listed once";
  EXPECT_TRUE(button->activeSelf());

  // At the hall of doors' station: up opens the panel, where the new destination can be chosen.
  playerObject->transform().setPosition({345.0f, 0.75f, -1.1f});
  rt.stepFrames(seconds(1.0f), kFrame);
  eng::GameObject* hall = rooms_test::sceneRoot(rt, "sala_portas");
  ASSERT_NE(hall, nullptr);
  eng::GameObject* stationObject = hall->findPath("estacao_porco_1");
  ASSERT_NE(stationObject, nullptr);
  auto* station = stationObject->getComponent<porco_teleport>();
  ASSERT_NE(station, nullptr);
  player->v = 1;
  station->interacao();
  rt.stepFrames(seconds(0.3f), kFrame);
  eng::GameObject* panel = hud->findPath("panel");
  ASSERT_TRUE(panel && panel->activeSelf());
  auto* choice = button->getComponent<eng::ui::Button>();
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(choice->interactable);

  eng::GameObject* rideObject = rt.find("portal_porco");
  ASSERT_NE(rideObject, nullptr);
  auto* ride = rideObject->getComponent<portal>();
  ASSERT_NE(ride, nullptr);
  ride->teleport2();  // the button's click
  rt.stepFrames(seconds(13.0f), kFrame);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  const eng::Vec3 at = playerObject->transform().position();
  EXPECT_NEAR(at.x, 166.9f, 1.0f) << "out of the pig on the climb";
  EXPECT_NEAR(at.y, 6.8f, 0.3f) << "on the climb's floor";
  EXPECT_LT(std::abs(at.x - 158.0f), 10.0f) << "a few steps from its bed";
  EXPECT_NE(std::find(gc->salasEncontradas.begin(), gc->salasEncontradas.end(), "mundosala_m_subida_mulher"),
            gc->salasEncontradas.end())
      << "the climb entered";
}

}  // namespace
