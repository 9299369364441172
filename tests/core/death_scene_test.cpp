// The play scene's hazards, bed, fade and end panels, and a death in its spike room.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/DanoSimples.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "tests/world/rooms/play_rooms.h"
#include "world/camera/CameraShake.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads the whole game scene and runs 45 frames, 0.75 s, before taking the two instances. gtest's
// ASSERT macros cannot be used in a constructor, so a failed load does not stop here; the tests
// therefore assert gc and pc before using them.
struct PlayScene {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  PlayerController* pc = nullptr;
  PlayScene() {
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(45, kFrame);  // the player lands
    gc = _GameController::instance.get();
    pc = PlayerController::instance.get();
  }
  // The spike room's hazards; the room is off while the player is in the first room.
  DanoSimples* hazard(const char* name) const {
    // A missing room, object or component gives null, so the caller has to check the result.
    eng::GameObject* room = rooms_test::sceneRoot(rt, "sala_espinhos");
    eng::GameObject* go = room ? room->findPath(name) : nullptr;
    return go ? go->getComponent<DanoSimples>() : nullptr;
  }
};

TEST(DeathScene, TheRoomsHazardsBedFadeAndEndPanelsAreWired) {
  PlayScene s;
  ASSERT_TRUE(s.gc && s.pc);
  DanoSimples* spikes = s.hazard("espinhos");
  DanoSimples* log = s.hazard("tronco_derruba");
  DanoSimples* loose = s.hazard("espinho_solto");
  ASSERT_TRUE(spikes && log && loose);
  EXPECT_EQ(spikes->dano, 1);
  EXPECT_FALSE(spikes->derruba || spikes->destroi);
  EXPECT_TRUE(log->derruba);
  EXPECT_TRUE(loose->destroi);
  EXPECT_TRUE(loose->fx);
  for (DanoSimples* d : {spikes, log, loose}) {
    EXPECT_EQ(d->CameraShake.get(), s.gc->gameObject().getComponent<CameraShake>()) << "the shake on the controller";
    // The comparison above would also hold if both sides were null, so the shake is checked on its
    // own.
    EXPECT_TRUE(d->CameraShake);
  }

  EXPECT_EQ(s.pc->coins.size(), 2u);
  for (const auto& c : s.pc->coins) EXPECT_TRUE(c);
  EXPECT_TRUE(s.pc->effectDamage);
  EXPECT_TRUE(s.pc->effectPosition);

  ASSERT_TRUE(s.gc->camaanimation);
  for (const char* state : {"cama_sleep", "cama_down", "cama_idle"}) EXPECT_TRUE(s.gc->camaanimation->hasState(state)) << state;
  // The size is asserted first because the lines below index into the position.
  ASSERT_EQ(s.gc->savePosition.size(), 3u);
  const eng::Vec3 bed = s.gc->camaanimation->gameObject().transform().position();
  EXPECT_NEAR(s.gc->savePosition[0], bed.x, 2.0f) << "beside the bed";
  EXPECT_FLOAT_EQ(s.gc->savePosition[2], bed.z);
  ASSERT_TRUE(s.gc->Fade);
  EXPECT_TRUE(s.gc->Fade->hasState("fadeIN") && s.gc->Fade->hasState("fadeOut"));
  for (const char* room : {"sala_inicio", "sala_espinhos"}) {
    eng::GameObject* go = rooms_test::sceneRoot(s.rt, room);
    EXPECT_TRUE(std::any_of(s.gc->salas.begin(), s.gc->salas.end(), [&](const auto& r) { return r.get() == go; }))
        << room << " is switched off with the others";
  }
  ASSERT_FALSE(s.gc->AudioController->Musica.empty());
  ASSERT_TRUE(s.gc->zeramento && s.gc->panelFinal_cutscene);
  EXPECT_FALSE(s.gc->zeramento->activeSelf());
  EXPECT_FALSE(s.gc->panelFinal_cutscene->activeSelf());
  EXPECT_EQ(s.log.count(eng::LogLevel::Error), 0);
}

TEST(DeathScene, TheSpikesKillThePlayerWhoWakesAtTheBedInFreePlay) {
  PlayScene s;
  ASSERT_TRUE(s.gc && s.pc);
  // Dying takes 2 of these 40. The 38 is checked at death and again after waking, so the return to
  // the bed must cost nothing more.
  s.gc->gold = 40;
  eng::GameObject* spikes = rooms_test::sceneRoot(s.rt, "sala_espinhos")->findPath("espinhos");
  ASSERT_NE(spikes, nullptr);
  const eng::Vec3 pit = spikes->transform().position();
  s.pc->transform().setPosition({pit.x, pit.y + 0.8f, pit.z});
  // Waits at most 1200 frames, 20 s of game time, for the spikes to use up the player's life. The
  // loop also ends when time runs out, so the assertion after it tells the two apart.
  for (int i = 0; i < 60 * 20 && s.gc->CurrentState != GameState::MORTO; ++i) s.rt.stepFrames(1, kFrame);
  ASSERT_EQ(s.gc->CurrentState, GameState::MORTO);
  EXPECT_EQ(s.gc->gold, 38);
  for (int i = 0; i < 60 * 15 && s.gc->CurrentState != GameState::GAMEPLAY; ++i) s.rt.stepFrames(1, kFrame);
  ASSERT_EQ(s.gc->CurrentState, GameState::GAMEPLAY);
  // Half a second more lets the player settle, so the position and the ground are not read in the
  // very frame control returns.
  s.rt.stepFrames(30, kFrame);
  EXPECT_EQ(s.gc->HpMin, s.gc->HpMax);
  EXPECT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_NEAR(s.pc->transform().position().x, s.gc->savePosition[0], 0.05f);
  EXPECT_TRUE(s.pc->ground) << "the room is there to stand on";
  // The bed's room took the player in again through its entry: it alone is on.
  for (const auto& room : s.gc->salas) {
    // Comparing with the name works both ways: the bed's room must be on, and any other room in
    // the list must be off.
    const bool bedRoom = room->name == "sala_inicio";
    EXPECT_EQ(room->activeSelf(), bedRoom) << room->name;
  }
  EXPECT_EQ(s.gc->camaanimation->currentStateName(), "cama_idle");
  EXPECT_EQ(s.gc->gold, 38);
}

}  // namespace
