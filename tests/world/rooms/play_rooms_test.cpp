// The play scene's rooms with the death sequence: the room the player wakes in at the
// bed is entered through its own entry trigger, so the rooms' controllers alone decide
// which rooms are on.
#include <gtest/gtest.h>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "tests/world/rooms/play_rooms.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kRoomCheck = "checando colisao mapaB e mapaA";

void untilState(eng::Runtime& rt, const _GameController& gc, GameState state) {
  for (int i = 0; i < 60 * 20 && gc.CurrentState != state; ++i) rt.stepFrames(1, kFrame);
}

TEST(PlayRooms, ADeathInTheBedsRoomEntersItAgainAtTheWake) {
  eng::Runtime rt;
  eng::LogCapture log;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  rt.stepFrames(45, kFrame);
  _GameController* gc = _GameController::instance.get();
  ASSERT_TRUE(gc && PlayerController::instance);
  eng::GameObject* first = rooms_test::sceneRoot(rt, "sala_inicio");
  eng::GameObject* spikes = rooms_test::sceneRoot(rt, "sala_espinhos");
  ASSERT_TRUE(first && spikes);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(spikes->activeSelf()) << "the first room's entry switched the others off";
  EXPECT_EQ(gc->salasEncontradas, (std::vector<std::string>{"mapa1sala_inicio"}));
  const int entries = log.count(kRoomCheck);

  gc->startRoutine("playerdeath");
  untilState(rt, *gc, GameState::MORTO);
  untilState(rt, *gc, GameState::GAMEPLAY);
  ASSERT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  rt.stepFrames(30, kFrame);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(spikes->activeSelf());
  EXPECT_GT(log.count(kRoomCheck), entries) << "the room was entered again, not only switched on";
  EXPECT_TRUE(PlayerController::instance->ground);
  EXPECT_EQ(gc->salasEncontradas, (std::vector<std::string>{"mapa1sala_inicio"}));
}

}  // namespace
