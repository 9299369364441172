// The marionette's and the fire boss's fights in the play scene as the player meets
// them: the encounter scenes start them, the fire boss's defeat scene ends its fight,
// and a death in either fight lets the player come back and fight again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/_GameController.h"
#include "enemies/chefao/chefao.h"
#include "enemies/fireBoss/dorfecha.h"
#include "enemies/fireBoss/fireBoss.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"

namespace boss_encounters_scene_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kDeathLimit = 20;  // real seconds; the death sequence takes about 11

struct Arena {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  PlayerController* pc = nullptr;
  eng::GameObject* room = nullptr;

  Arena(const char* roomName, float x, float y) {
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    rt.stepFrames(2, kFrame);
    gc = _GameController::instance.get();
    pc = PlayerController::instance.get();
    for (const auto& go : rt.objects())
      if (!go->parent() && !go->isTemplate() && go->name == roomName) room = go.get();
    put(x, y);  // into the room's entry trigger
    seconds(0.5);
  }
  void put(float x, float y) {
    pc->transform().setPosition({x, y, -1.1f});
    pc->playerRb->setVelocity({0, 0});
  }
  void seconds(double s) { rt.stepFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  cutscene* speaking() const { return gc->cutscene.get() ? static_cast<cutscene*>(gc->cutscene.get()) : nullptr; }
  std::string line() const { return gc->textchat ? gc->textchat->text : std::string(); }
  // Pages the speaking scene until its box closes or another scene takes over.
  void pageOut() {
    cutscene* s = speaking();
    for (int i = 0; i < 200 && s && speaking() == s && gc->hudchat->activeSelf(); ++i) {
      s->nextdiag();
      rt.stepFrames(3, kFrame);
    }
    seconds(0.3);
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& go : rt.objects()) n += go->name == name && !go->leaving() && !go->isTemplate() ? 1 : 0;
    return n;
  }
  eng::GameObject* live(const std::string& name) const {
    for (const auto& go : rt.objects())
      if (go->name == name && !go->leaving() && !go->isTemplate()) return go.get();
    return nullptr;
  }
  void walkInto(cutscene& director) {
    eng::Collision2D contact;
    contact.collider = pc->gameObject().getComponent<eng::Collider2D>();
    director.onCollisionEnter2D(contact);
    seconds(0.2);
  }
  // The player's life runs out; the death sequence wakes the player at the bed.
  void die() {
    gc->HpMin = 0;
    ASSERT_TRUE(gc->startRoutine("playerdeath"));
    const double t0 = eng::Time::realtimeAsDouble;
    while (gc->CurrentState != GameState::GAMEPLAY && eng::Time::realtimeAsDouble - t0 < kDeathLimit) seconds(0.1);
    ASSERT_EQ(gc->CurrentState, GameState::GAMEPLAY);
    seconds(0.2);
  }
  // A blow of the player's on the boss's trigger.
  eng::Collider2D& blow() {
    eng::GameObject* go = rt.createObject("golpe");
    go->setLayer(9);
    auto* hitter = go->addComponent<eng::BoxCollider2D>();
    hitter->setTrigger(true);
    go->transform().setPosition({0, -50, -1.1f});
    return *hitter;
  }
};

// ---------------------------------------------------------------- the marionette

struct Marionette : Arena {
  chefao* boss = nullptr;
  eng::GameObject* wall = nullptr;  // the wall that shuts the arena
  Marionette() : Arena("sala_marionete", 217.5f, 19.2f) {
    if (room) wall = room->findPath("paredeFecha/bloqueio");
    for (chefao* c : rt.findObjectsOfType<chefao>(true)) boss = c;
  }
  // The encounter from the walk-in to the fight's start.
  void encounter() {
    eng::GameObject* director = room->findPath("encontro_chefao");
    ASSERT_NE(director, nullptr);
    ASSERT_NE(director->getComponent<cutscene>(), nullptr);
    put(222.2f, 19.2f);
    walkInto(*director->getComponent<cutscene>());
    EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
    EXPECT_TRUE(wall->activeSelf()) << "the wall shuts behind the player";
    seconds(3);
    ASSERT_TRUE(gc->hudchat->activeSelf());
    EXPECT_EQ(line(), gc->dialogos[68]);
    EXPECT_FALSE(boss->enabled()) << "asleep while they talk";
    pageOut();
    EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE) << "the end call holds on";
    seconds(2.1);
    EXPECT_TRUE(boss->enabled()) << "woken by the scene";
    seconds(4);
    ASSERT_TRUE(gc->hudchat->activeSelf());
    EXPECT_EQ(line(), gc->dialogos[71]);
    pageOut();
  }
};

TEST(BossEncounters, TheMarionettesEncounterWakesItAndStartsItsFight) {
  Marionette a;
  ASSERT_NE(a.room, nullptr);
  ASSERT_NE(a.boss, nullptr);
  ASSERT_NE(a.wall, nullptr);
  EXPECT_TRUE(a.boss->gameObject().activeInHierarchy()) << "it hangs in its arena";
  EXPECT_FALSE(a.boss->enabled());
  EXPECT_FALSE(a.wall->activeSelf());
  a.encounter();
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_EQ(a.boss->routineCount("combat1"), 1);
  EXPECT_EQ(a.live("encontro_chefao"), nullptr) << "the encounter goes";
  EXPECT_EQ(a.gc->cutscene.get(), nullptr);
  EXPECT_FALSE(a.log.contains("error"));
}

TEST(BossEncounters, TheMarionettesWinIsRecordedOnceForTheNextSave) {
  Marionette a;
  ASSERT_TRUE(a.room && a.boss && a.wall);
  a.encounter();
  ASSERT_EQ(a.boss->routineCount("combat1"), 1);
  a.boss->vida = 1;
  a.gc->danoMinimoStatus = 5;
  a.gc->danoMaximoStatus = 6;
  a.boss->onTriggerEnter2D(a.blow());
  a.boss->onTriggerEnter2D(a.blow());  // a second blow on the dying marionette
  EXPECT_EQ(a.boss->routineCount("death"), 1);
  EXPECT_EQ(std::count(a.gc->persist.begin(), a.gc->persist.end(), "marionete_chefao"), 1);
}

TEST(BossEncounters, AfterADeathTheMarionetteWaitsWithItsLifeAndFightsOnWhenThePlayerIsBack) {
  Marionette a;
  ASSERT_TRUE(a.room && a.boss && a.wall);
  a.encounter();
  ASSERT_EQ(a.boss->routineCount("combat1"), 1);
  a.boss->vida = 900;

  a.die();
  EXPECT_FALSE(a.room->activeSelf()) << "the player woke elsewhere";
  EXPECT_TRUE(a.boss->waitsForThePlayer());

  // Back at the arena's door: it is open, and the marionette waits.
  a.put(217.5f, 19.2f);
  a.seconds(0.5);
  ASSERT_TRUE(a.room->activeSelf());
  EXPECT_FALSE(a.wall->activeSelf()) << "the player can walk in again";
  EXPECT_EQ(a.boss->routineCount("combat2"), 0);
  EXPECT_TRUE(a.boss->waitsForThePlayer());
  EXPECT_FALSE(a.boss->imune);
  EXPECT_FLOAT_EQ(a.boss->vida, 900) << "its life is kept";

  // In past x 224.5: the wall shuts and the fight goes on from its life.
  a.put(224.5f, 19.2f);
  a.seconds(0.3);
  EXPECT_FALSE(a.boss->waitsForThePlayer());
  EXPECT_TRUE(a.wall->activeSelf());
  EXPECT_EQ(a.boss->routineCount("combat2"), 1);
  a.put(226, 19.2f);
  a.seconds(0.2);
  a.put(224.5f, 19.2f);
  a.seconds(0.2);
  EXPECT_EQ(a.boss->routineCount("combat2"), 1) << "walking back and forth starts nothing more";
}

// ---------------------------------------------------------------- the fire boss

struct FireArena : Arena {
  dorfecha* gate = nullptr;
  FireArena() : Arena("sala_fogo", 257, -19.5f) {
    if (eng::GameObject* go = room ? room->findPath("dorfecha") : nullptr) gate = go->getComponent<dorfecha>();
  }
  fireBoss* boss() const {
    eng::GameObject* go = live("fireboss(Clone)");
    return go ? go->getComponent<fireBoss>() : nullptr;
  }
  // From the walk-in through the intro to the fight's start.
  void intro() {
    put(259.5f, -19.5f);
    seconds(0.1);
    EXPECT_TRUE(gate->loop);
    EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
    EXPECT_EQ(count("porta_chefe_fire(Clone)"), 1);
    EXPECT_EQ(count("door_colisor(Clone)"), 1);
    seconds(2.5);
    ASSERT_TRUE(gc->hudchat->activeSelf());
    EXPECT_EQ(line(), gc->dialogos[76]);
    ASSERT_EQ(count("fireboss(Clone)"), 1);
    ASSERT_NE(boss(), nullptr);
    EXPECT_FLOAT_EQ(boss()->vida, 113);
    pageOut();
    EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
    EXPECT_EQ(count("door_colisor(Clone)"), 0) << "the intro's barrier goes as the fight starts";
    ASSERT_NE(boss(), nullptr);
    EXPECT_EQ(boss()->routineCount("combat1"), 1);
    EXPECT_FALSE(boss()->chamas->activeSelf());
  }
};

TEST(BossEncounters, TheFireBossesIntroBringsItAndItsDefeatSceneEndsTheFight) {
  FireArena a;
  ASSERT_NE(a.gate, nullptr);
  EXPECT_EQ(a.count("fireboss(Clone)"), 0) << "no boss before the intro";
  EXPECT_EQ(a.count("fogo_chefe_fire(Clone)"), 1) << "the arena burns";
  a.intro();

  fireBoss* f = a.boss();
  f->vida = 1;
  f->piscaTime = 0;
  f->onTriggerEnter2D(a.blow());
  ASSERT_TRUE(f->death && f->death->activeInHierarchy());
  a.seconds(0.2);
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE);
  a.seconds(2);
  ASSERT_TRUE(a.gc->hudchat->activeSelf());
  EXPECT_EQ(a.line(), a.gc->dialogos[82]);
  a.pageOut();
  EXPECT_EQ(a.line(), a.gc->dialogos[85]) << "the last line was shown";
  EXPECT_EQ(a.count("fogo_chefe_fire(Clone)"), 0) << "the arena's fire dies";
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE);
  a.seconds(16.2);
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY) << "control comes back";
  EXPECT_EQ(a.count("fireboss(Clone)"), 0);
  eng::GameObject* door = a.live("porta_chefe_fire(Clone)");
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->getComponent<eng::Animator>()->isCurrentState("portafire2")) << "the door opens";
  EXPECT_EQ(std::count(a.gc->persist.begin(), a.gc->persist.end(), "chefe_fogo_gabon_2v7n"), 1);
  a.seconds(1);
  EXPECT_FALSE(a.gate->fightLost()) << "a won fight is not fought again";
}

TEST(BossEncounters, AfterADeathInTheFireBossesFightThePlayerWalksBackInAndFightsAFreshBoss) {
  FireArena a;
  ASSERT_NE(a.gate, nullptr);
  a.intro();
  a.boss()->vida = 60;

  a.die();
  // Back in the arena: the room's clean-up took the boss and the door, and the entry
  // waits for the player again.
  a.put(257, -19.5f);
  a.seconds(0.3);
  EXPECT_EQ(a.count("fireboss(Clone)"), 0);
  EXPECT_EQ(a.count("porta_chefe_fire(Clone)"), 0);
  EXPECT_FALSE(a.gate->loop);
  EXPECT_TRUE(a.gate->gameObject().getComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);

  a.intro();  // the intro again, from its first line, with a boss at full life
  EXPECT_EQ(a.count("fireboss(Clone)"), 1);
}

}  // namespace
}  // namespace boss_encounters_scene_test
