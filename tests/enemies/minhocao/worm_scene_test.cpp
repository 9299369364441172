// The worm arena of the play scene, played end to end with keys: the ice crystal, the
// scripted walk into the trigger, the intro, blows on the worm, its defeat and the
// victory that opens the arena again; a death in the fight and the fight taken up
// again; a beaten worm that stays beaten in the saved slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/_GameController.h"
#include "core/saveLoad.h"
#include "enemies/InteligenciaArtificial.h"
#include "enemies/minhocao/minhocaStart.h"
#include "enemies/minhocao/minhocao.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"
#include "player/AutoMove.h"
#include "player/PickupHeath.h"
#include "player/PlayerController.h"
#include "tests/core/save_rig.h"
#include "world/doors/icecave.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kWormId = "minhocao_gelo_4e81b2c9d07a";

struct Arena {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  PlayerController* pc = nullptr;
  eng::ScriptedInput script;

  // A new game, or the continue of the slot "savegame1".
  explicit Arena(bool continuing = false) {
    saveLoad::slot = "savegame1";
    saveLoad::carregando = continuing;
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(2, kFrame);
    gc = _GameController::instance.get();
    pc = PlayerController::instance.get();
  }
  ~Arena() {
    script.detach();
    saveLoad::carregando = false;
  }

  // Steps frames until `done` holds; false when it did not within `seconds` of game
  // or real time.
  bool stepUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      rt.step(kFrame);
    }
    return done();
  }
  void seconds(double s) { rt.stepFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  // Input lines "AFTER EVENT ...", AFTER counted in frames from now.
  void play(const std::vector<std::pair<int, std::string>>& lines) {
    script.detach();
    std::string text;
    for (const auto& [after, event] : lines) text += eng::str(eng::Time::frameCount + after, " ", event, "\n");
    std::vector<std::string> errors;
    ASSERT_TRUE(script.parse(text, errors)) << (errors.empty() ? "" : errors.front());
    script.attach();
  }
  int live(const std::string& name) const {
    int n = 0;
    for (const auto& go : rt.objects()) n += go->name == name && !go->isBeingDestroyed() && !go->isTemplate() ? 1 : 0;
    return n;
  }
  minhocao* worm() const { return rt.findObjectOfType<minhocao>(); }
  PickupHeath* crystal() const {
    eng::GameObject* go = rt.find("cristal(Clone)");
    return go ? go->getComponent<PickupHeath>() : nullptr;
  }

  // Into the room by its east end, as from the door beyond it.
  void enterRoom() {
    pc->transform().setPosition({321, 0.75f, -1.1f});
    seconds(1);
  }
  // Left to the crystal, which holds the game and then walks the player to the trigger.
  void takeCrystal() {
    PickupHeath* pickup = crystal();
    ASSERT_NE(pickup, nullptr) << "the room offers the crystal";
    play({{1, "press <Keyboard>/leftArrow"}, {40, "release <Keyboard>/leftArrow"}});
    ASSERT_TRUE(stepUntil([&] { return pickup->ativo; }, 3));
    ASSERT_TRUE(stepUntil([&] { return AutoMove::move && eng::Time::timeScale == 1; }, 6));
  }
  // The walk's end at the trigger and the intro, up to free play with the fight on.
  void intoTheFight() {
    ASSERT_TRUE(stepUntil([&] { return !AutoMove::move; }, 8)) << "the walk reaches the trigger";
    ASSERT_TRUE(stepUntil([&] { return gc->CurrentState == GameState::GAMEPLAY; }, 10)) << "the intro ends";
    ASSERT_NE(worm(), nullptr);
  }
  // The killing blows on a worm with one life left, then its victory sequence.
  void beatTheWorm() {
    worm()->vida = 1;
    play({{1, "press <Keyboard>/leftArrow"}});
    ASSERT_TRUE(stepUntil([&] { return pc->transform().position().x < 307.6f; }, 4));
    std::vector<std::pair<int, std::string>> blows{{1, "release <Keyboard>/leftArrow"}};
    for (int i = 0; i < 6; ++i) {
      blows.emplace_back(10 + i * 24, "press <Keyboard>/h");
      blows.emplace_back(14 + i * 24, "release <Keyboard>/h");
    }
    play(blows);
    ASSERT_TRUE(stepUntil([&] { return worm()->vida <= 0; }, 4));
    ASSERT_TRUE(stepUntil([&] { return gc->CurrentState == GameState::GAMEPLAY; }, 19)) << "the victory ends";
  }
};

TEST(WormArenaScene, TheCrystalWalksThePlayerInAndTheBeatenWormOpensTheWay) {
  Arena a;
  ASSERT_TRUE(a.gc && a.pc);
  a.gc->invensivel = true;  // the worm's blows would end the run before its end
  const auto& salas = a.gc->salas;
  ASSERT_FALSE(salas.empty());
  EXPECT_TRUE(std::any_of(salas.begin(), salas.end(), [](const auto& s) { return s && s->name == "sala_minhoca"; }))
      << "one of the rooms";

  a.pc->transform().setPosition({321, 0.75f, -1.1f});
  a.seconds(1);
  EXPECT_NE(std::find(a.gc->salasEncontradas.begin(), a.gc->salasEncontradas.end(), "mapa1sala_minhoca"),
            a.gc->salasEncontradas.end());
  PickupHeath* pickup = a.crystal();
  ASSERT_NE(pickup, nullptr) << "the room offers the crystal at its entry";
  EXPECT_NEAR(pickup->transform().position().x, 318, 0.01f);

  // Left to the crystal: it is taken and starts the walk.
  a.play({{1, "press <Keyboard>/leftArrow"}, {40, "release <Keyboard>/leftArrow"}});
  ASSERT_TRUE(a.stepUntil([&] { return pickup->ativo; }, 3));
  ASSERT_TRUE(a.stepUntil([&] { return AutoMove::move && eng::Time::timeScale == 1; }, 6));
  a.seconds(0.1);
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE) << "the walk holds the game";
  EXPECT_EQ(a.live("cristal_gelo(Clone)"), 1);

  // The walk ends at the trigger.
  ASSERT_TRUE(a.stepUntil([&] { return !AutoMove::move; }, 8));
  const float stop = a.pc->transform().position().x;
  EXPECT_NEAR(stop, 312, 0.8f);
  EXPECT_TRUE(a.pc->enabled());
  EXPECT_EQ(a.live("minhocao(Clone)"), 1);
  EXPECT_EQ(a.live("colisor_minhocaSala(Clone)"), 1);
  ASSERT_NE(a.worm(), nullptr);
  EXPECT_FLOAT_EQ(a.worm()->vida, 200);
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE);
  a.seconds(9.3);
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(a.worm()->routineCount("combat1"), 1);
  EXPECT_EQ(a.rt.find("minhocaStart"), nullptr) << "the trigger is switched off";

  // Up to the worm and blows facing it.
  a.play({{1, "press <Keyboard>/leftArrow"}});
  ASSERT_TRUE(a.stepUntil([&] { return a.pc->transform().position().x < 307.6f; }, 4));
  std::vector<std::pair<int, std::string>> blows{{1, "release <Keyboard>/leftArrow"}};
  for (int i = 0; i < 8; ++i) {
    blows.emplace_back(10 + i * 24, "press <Keyboard>/h");
    blows.emplace_back(14 + i * 24, "release <Keyboard>/h");
  }
  a.play(blows);
  ASSERT_TRUE(a.stepUntil([&] { return a.worm()->vida < 200; }, 5)) << "player at " << a.pc->transform().position().x;
  a.seconds(4);
  const float left = a.worm()->vida;
  EXPECT_LT(left, 199) << "more than one blow lands";
  EXPECT_GT(left, 190);

  // The wave of the later phases: caterpillars of the arena, walking enemies.
  a.worm()->lagartasQuantidade = 2;
  a.worm()->startRoutine("largatinhas");
  a.seconds(1);
  EXPECT_EQ(a.live("lagarta(Clone)"), 2);
  int walkers = 0;
  for (const auto* w : a.rt.findObjectsOfType<InteligenciaArtificial>()) walkers += w->gameObject().name == "lagarta(Clone)";
  EXPECT_EQ(walkers, 2);

  // The ice-cave door stays shut while the worm lives.
  ASSERT_NE(icecave::instance.get(), nullptr);
  icecave::instance->interacao();
  EXPECT_FALSE(icecave::instance->loop);

  // The last blows.
  a.worm()->vida = 1;
  std::vector<std::pair<int, std::string>> last;
  for (int i = 0; i < 6; ++i) {
    last.emplace_back(1 + i * 24, "press <Keyboard>/h");
    last.emplace_back(5 + i * 24, "release <Keyboard>/h");
  }
  a.play(last);
  ASSERT_TRUE(a.stepUntil([&] { return a.worm()->vida <= 0; }, 4));
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE);
  ASSERT_FALSE(a.gc->quests.empty());
  EXPECT_TRUE(a.gc->quests[0]);
  EXPECT_EQ(std::count(a.gc->persist.begin(), a.gc->persist.end(), kWormId), 1);
  a.seconds(0.1);
  EXPECT_EQ(a.live("lagarta(Clone)"), 0) << "no caterpillar bites on through the victory";

  a.seconds(17.9);
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(a.live("minhocao(Clone)"), 0);
  EXPECT_EQ(a.live("colisor_minhocaSala(Clone)"), 0);
  EXPECT_EQ(a.live("colisorminhocasala"), 0);
  EXPECT_EQ(std::count(a.gc->persist.begin(), a.gc->persist.end(), kWormId), 1) << "listed once";
  EXPECT_EQ(minhocao::rotinas.back(), "desaparece1");

  // Now the ice-cave door opens.
  a.pc->transform().setPosition(icecave::instance->transform().position() + eng::Vec3{1, 0.5f, 0});
  a.seconds(1);
  ASSERT_NE(icecave::instance.get(), nullptr);
  icecave::instance->interacao();
  EXPECT_TRUE(icecave::instance->loop);
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE) << "its opening sequence runs";
  EXPECT_EQ(a.log.count(eng::LogLevel::Error), 0);
}

// The way on from the fire arena comes in by the west end: nothing stands between it and
// the crystal, and the fight closes the arena on both sides.
TEST(WormArenaScene, FromThePassageInTheWestThePlayerReachesTheCrystalAndTheFight) {
  Arena a;
  ASSERT_TRUE(a.gc && a.pc);
  a.gc->invensivel = true;
  a.pc->transform().setPosition({293.5f, 0.75f, -1.1f});  // the passage's landing
  a.seconds(1);
  PickupHeath* pickup = nullptr;
  a.play({{1, "press <Keyboard>/rightArrow"}});
  ASSERT_TRUE(a.stepUntil([&] { return (pickup = a.crystal()) != nullptr && pickup->ativo; }, 16))
      << "walked east to the crystal: " << a.pc->transform().position().x;
  a.play({{1, "release <Keyboard>/rightArrow"}});
  ASSERT_NO_FATAL_FAILURE(a.intoTheFight());
  EXPECT_EQ(a.live("colisorminhocasala"), 1) << "the way on stays shut while the worm lives";

  // Neither way out while the fight is on.
  a.play({{1, "press <Keyboard>/leftArrow"}});
  a.seconds(6);
  EXPECT_GT(a.pc->transform().position().x, 297.5f) << "the arena's west wall holds";
  a.play({{1, "release <Keyboard>/leftArrow"}, {2, "press <Keyboard>/rightArrow"}});
  a.seconds(6);
  EXPECT_LT(a.pc->transform().position().x, 320.5f) << "the arena's east wall holds";
  EXPECT_EQ(a.log.count(eng::LogLevel::Error), 0);
}

TEST(WormArenaScene, AFallInTheFightLeavesTheRoomToBeFoughtAgain) {
  Arena a;
  ASSERT_TRUE(a.gc && a.pc);
  ASSERT_NO_FATAL_FAILURE(a.enterRoom());
  ASSERT_NO_FATAL_FAILURE(a.takeCrystal());
  ASSERT_NO_FATAL_FAILURE(a.intoTheFight());
  a.seconds(6);
  ASSERT_NE(a.worm(), nullptr);
  a.worm()->vida = 150;  // some blows landed before the fall
  EXPECT_EQ(a.live("colisor_minhocaSala(Clone)"), 1) << "the arena is closed";

  // The fatal blow (what the player-hurt routine does at no life left).
  a.gc->HpMin = 0;
  a.gc->startRoutine("playerdeath");
  ASSERT_TRUE(a.stepUntil([&] { return a.gc->CurrentState == GameState::GAMEPLAY; }, 16));
  const std::vector<float> bed = a.gc->savePosition;
  ASSERT_EQ(bed.size(), 3u);
  EXPECT_NEAR(a.pc->transform().position().x, bed[0], 0.3f) << "awake at the bed";
  EXPECT_EQ(a.gc->HpMin, a.gc->HpMax);

  // Back into the room: the old fight is cleared, the crystal offered, the trigger armed,
  // the cave still shut while the worm is unbeaten.
  ASSERT_NO_FATAL_FAILURE(a.enterRoom());
  EXPECT_EQ(a.live("minhocao(Clone)"), 0);
  EXPECT_EQ(a.live("colisor_minhocaSala(Clone)"), 0);
  EXPECT_EQ(a.live("lagarta(Clone)"), 0);
  EXPECT_EQ(a.live("cristal(Clone)"), 1);
  EXPECT_EQ(a.live("colisorminhocasala"), 1);
  ASSERT_NE(a.rt.find("minhocaStart"), nullptr) << "the trigger is on again";

  // The same way in, and a fresh worm.
  const size_t begun = minhocao::rotinas.size();
  ASSERT_NO_FATAL_FAILURE(a.takeCrystal());
  ASSERT_NO_FATAL_FAILURE(a.intoTheFight());
  EXPECT_EQ(a.live("minhocao(Clone)"), 1);
  EXPECT_EQ(a.live("colisor_minhocaSala(Clone)"), 1);
  EXPECT_FLOAT_EQ(a.worm()->vida, 200);
  ASSERT_GT(minhocao::rotinas.size(), begun);
  EXPECT_EQ(minhocao::rotinas[begun], "combat1");
  EXPECT_EQ(a.log.count(eng::LogLevel::Error), 0);
}

TEST(WormArenaScene, ABeatenWormSavedInTheSlotStaysBeatenAfterAReload) {
  testutil::TempDataDir data;
  {
    Arena a;
    ASSERT_TRUE(a.gc && a.pc);
    a.gc->invensivel = true;
    ASSERT_NO_FATAL_FAILURE(a.enterRoom());
    ASSERT_NO_FATAL_FAILURE(a.takeCrystal());
    ASSERT_NO_FATAL_FAILURE(a.intoTheFight());
    ASSERT_NO_FATAL_FAILURE(a.beatTheWorm());
    ASSERT_NE(saveLoad::instance.get(), nullptr);
    saveLoad::instance->Save();  // the bed's write
    ASSERT_TRUE(testutil::store().has("savegame1"));
  }
  eng::KeyValueStore::closeShared();

  Arena b(true);
  ASSERT_TRUE(b.gc && b.pc);
  b.seconds(5.5);  // the continue's wake at the bed
  ASSERT_EQ(b.gc->CurrentState, GameState::GAMEPLAY);
  ASSERT_FALSE(b.gc->quests.empty());
  EXPECT_TRUE(b.gc->quests[0]);

  ASSERT_NO_FATAL_FAILURE(b.enterRoom());
  EXPECT_EQ(b.live("cristal(Clone)"), 0) << "no crystal to walk the player in";
  EXPECT_EQ(b.rt.find("minhocaStart"), nullptr) << "no trigger";
  EXPECT_EQ(b.live("colisorminhocasala"), 0) << "the way on is open";
  // Across the trigger's place to the far side of the arena: no worm rises, no wall
  // stops the player.
  b.play({{1, "press <Keyboard>/leftArrow"}});
  EXPECT_TRUE(b.stepUntil([&] { return b.pc->transform().position().x < 297; }, 16))
      << "walked past where the arena's west wall rises: " << b.pc->transform().position().x;
  b.play({{1, "release <Keyboard>/leftArrow"}, {2, "press <Keyboard>/rightArrow"}});
  EXPECT_TRUE(b.stepUntil([&] { return b.pc->transform().position().x > 329; }, 20))
      << "walked past where the ice block stood: " << b.pc->transform().position().x;
  EXPECT_EQ(b.live("minhocao(Clone)"), 0);
  EXPECT_EQ(b.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(b.log.count(eng::LogLevel::Error), 0);
}

}  // namespace
