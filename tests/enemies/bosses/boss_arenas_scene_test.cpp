// The marionette's and the fire boss's arenas in the play scene: their parts are wired,
// the marionette fights, dies and its orc lands and hands control back; the fire
// boss's arena closes once the player walks in.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/_GameController.h"
#include "enemies/chefao/chefao.h"
#include "enemies/chefao/orccaindo.h"
#include "enemies/fireBoss/dorfecha.h"
#include "enemies/fireBoss/fireBoss.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"
#include "tests/world/rooms/play_rooms.h"

namespace boss_arenas_scene_test {
namespace {

// One step of every wait below, so a wait of n frames lasts n/60 s.
constexpr float kFrame = 1.0f / 60.0f;

// Brings up the play scene with one room switched on and the player standing in it. The two frames
// after the load come before the room switch and before the player's instance is used. The 30
// frames at the end give the room half a second with the player in place before a test looks at
// anything.
struct Arena {
  eng::Runtime rt;
  eng::LogCapture log;
  explicit Arena(const char* room, eng::Vec3 playerAt) {
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(2, kFrame);
    EXPECT_TRUE(rooms_test::switchOnRoom(rt, room));
    PlayerController::instance->transform().setPosition(playerAt);
    rt.stepFrames(30, kFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 3.3 s gives 198 frames even if the
  // division lands just below 198, where plain truncation would lose one.
  void seconds(double s) { rt.stepFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  _GameController& gc() { return *_GameController::instance; }
};

TEST(BossArenas, TheMarionetteFightsDiesAndItsOrcLandsAndHandsControlBack) {
  Arena a("sala_marionete", {226, 19.2f, -1.1f});
  eng::GameObject* boss = nullptr;
  // Templates are skipped so that the test holds the object living in the scene; if several match,
  // the last one is kept.
  for (const auto& go : a.rt.objects())
    if (go->name == "chefao" && !go->isTemplate()) boss = go.get();
  ASSERT_NE(boss, nullptr);
  auto* c = boss->getComponent<chefao>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(boss->activeSelf()) << "it hangs in its arena (the dying marionette finds things by name)";
  EXPECT_FALSE(c->enabled()) << "until its encounter";
  ASSERT_EQ(c->Follow.size(), 11u);
  for (const auto& f : c->Follow) EXPECT_TRUE(f);
  EXPECT_TRUE(c->corpo && c->cranio && c->chefaoanimation && c->bombposition && c->fogo && c->raio && c->raioFx);
  EXPECT_EQ(c->flashFx.size(), 3u);
  EXPECT_GT(c->vida, 1000);
  eng::GameObject* orc = a.rt.find("orc_cai");
  ASSERT_NE(orc, nullptr);
  auto* falling = orc->getComponent<orccaindo>();
  ASSERT_NE(falling, nullptr);
  ASSERT_EQ(falling->chao.size(), 11u);
  for (const auto& p : falling->chao) EXPECT_TRUE(p);
  eng::GameObject* wall = a.rt.find("paredeFecha");
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(a.rt.find("cameraRei"), nullptr);

  // The encounter's hand-over: switched on, then the phase check.
  boss->setActive(true);
  c->setEnabled(true);
  a.rt.stepFrames(1, kFrame);
  EXPECT_TRUE(c->sala) << "the arena camera's animator";
  // Called by hand, as no encounter scene runs here. The count of exactly 1 also shows that
  // enabling the component had not already started the fight.
  c->checa();
  EXPECT_EQ(c->routineCount("combat1"), 1);
  a.seconds(10.2);
  EXPECT_EQ(c->routineCount("segue"), 1);
  EXPECT_TRUE(c->seguindo);
  a.seconds(1.0);
  EXPECT_GE(a.rt.findObjectsOfType<eng::Collider2D>().size(), 1u);

  // The killing blow.
  c->vida = 1;
  // The blow sits far below the arena, at y -50, and its collider is handed straight to the
  // handler. The hit therefore depends on no overlap in the physics step and lands exactly once.
  eng::GameObject* blow = a.rt.createObject("golpe");
  blow->setLayer(9);
  auto* hitter = blow->addComponent<eng::BoxCollider2D>();
  hitter->setTrigger(true);
  blow->transform().setPosition({0, -50, -1.1f});
  // The reference turns false when the object is destroyed, which the raw pointers boss and c
  // cannot show; neither may be used after the wait below.
  const eng::Ref<eng::GameObject> gone = boss;
  c->onTriggerEnter2D(*hitter);
  // No frame has run since the blow, so the handler itself must have switched the state.
  EXPECT_EQ(a.gc().CurrentState, GameState::CUTSCENE);
  a.seconds(3.3);
  EXPECT_FALSE(gone) << "removed after its tour";
  EXPECT_TRUE(falling->enabled());
  // Waits at most 300 frames, 5 s, and stops at the landing, so the height is read right after it.
  for (int i = 0; i < 300 && !falling->loop; ++i) a.rt.stepFrames(1, kFrame);
  ASSERT_TRUE(falling->loop) << "the orc lands on the arena floor";
  EXPECT_NEAR(orc->transform().position().y, 18.9f, 0.3f);
  a.seconds(10.2);
  EXPECT_EQ(_GameController::instance->cutscene.get() != nullptr, true) << "the closing scene speaks";
  // Page the closing scene through.
  for (int i = 0; i < 12 && a.gc().CurrentState != GameState::GAMEPLAY; ++i) {
    // The cast gives null when no scene is speaking, and that round only lets time pass. At one
    // page per 0.6 s, the twelve rounds last at most 7.2 s.
    if (auto* scene = dynamic_cast<cutscene*>(a.gc().cutscene.get())) scene->nextdiag();
    a.seconds(0.6);
  }
  EXPECT_EQ(a.gc().CurrentState, GameState::GAMEPLAY) << "control comes back";
  a.seconds(10);
  EXPECT_FALSE(wall->activeSelf()) << "the arena opens";
}

TEST(BossArenas, TheFireBossArenaClosesOnceThePlayerWalksIn) {
  Arena a("sala_fogo", {257, -19.5f, -1.1f});
  eng::GameObject* gate = a.rt.find("dorfecha");
  ASSERT_NE(gate, nullptr);
  auto* d = gate->getComponent<dorfecha>();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->cutscene);
  EXPECT_FALSE(d->cutscene->enabled());
  // Checked before the walk-in, so the cutscene state seen afterwards can only come from crossing
  // into the arena.
  EXPECT_EQ(a.gc().CurrentState, GameState::GAMEPLAY);
  // Two units further in than the start at x 257; the three frames let the gate notice the player
  // and react.
  PlayerController::instance->transform().setPosition({259, -19.5f, -1.1f});
  a.rt.stepFrames(3, kFrame);
  EXPECT_TRUE(d->loop);
  EXPECT_EQ(a.gc().CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(d->cutscene->enabled());
  EXPECT_NE(a.rt.find("porta_chefe_fire(Clone)"), nullptr);
  EXPECT_NE(a.rt.find("door_colisor(Clone)"), nullptr);
}

}  // namespace
}  // namespace boss_arenas_scene_test

namespace boss_arenas_scene_test {
namespace {

// The boss as its intro spawns it: a copy of the arena's waiting boss at its spawn point.
TEST(BossArenas, TheSpawnedFireBossChasesStrikesAndIsBeaten) {
  Arena a("sala_fogo", {272, -19.5f, -1.1f});
  eng::GameObject* original = nullptr;
  for (const auto& go : a.rt.objects())
    if (go->name == "fireboss" && !go->isTemplate()) original = go.get();
  ASSERT_NE(original, nullptr);
  // Spawned 17 units to the right of the player at x 272, which is why it has to face left. Ending
  // below x 280 later means it has covered more than 9 units.
  eng::GameObject* copy = eng::instantiate(*original, {289, -20.03f, -1.1f}, eng::Quat::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "fireboss(Clone)");
  copy->setActive(true);
  a.rt.stepFrames(5, kFrame);
  auto* f = copy->getComponent<fireBoss>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->ground) << "stands on the arena floor";
  EXPECT_TRUE(f->mirror) << "faces the player on its left";
  // Read before the fight starts, so the later comparison covers every hit the boss lands.
  const int life = a.gc().HpMin;
  copy->sendMessage("lifecheck", eng::SendMode::Required);
  EXPECT_EQ(f->routineCount("combat1"), 1);
  a.seconds(8);
  EXPECT_LT(copy->transform().position().x, 280) << "chased the player";
  EXPECT_LT(a.gc().HpMin, life) << "its close attack hurt the player";

  // Beaten: the defeat scene switches on and the id is kept once.
  f->vida = 1;
  eng::GameObject* blow = a.rt.createObject("golpe");
  blow->setLayer(9);
  auto* hitter = blow->addComponent<eng::BoxCollider2D>();
  hitter->setTrigger(true);
  blow->transform().setPosition({0, -50, -1.1f});
  f->piscaTime = 0;
  f->onTriggerEnter2D(*hitter);
  // Checked without running a frame, so the blow's handler must itself switch on the defeat scene
  // and record the id.
  EXPECT_TRUE(f->death && f->death->activeSelf());
  EXPECT_EQ(std::count(a.gc().persist.begin(), a.gc().persist.end(), f->id), 1);
}

}  // namespace
}  // namespace boss_arenas_scene_test
