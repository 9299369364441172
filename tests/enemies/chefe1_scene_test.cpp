// The play scene's first boss arena end to end: the encounter, the fight's stages, a
// death and the return from line 28, the grab finale, the ride and the cannon's win.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/_GameController.h"
#include "enemies/BossFight.h"
#include "enemies/chefe1/chefe1.h"
#include "enemies/chefe1/slowmotion.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"
#include "story/cutscene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads the real play scene and drives it by frames. Positions are given in the arena's own
// coordinates and converted by local(), so the tests do not depend on where the room sits in the
// world.
struct Arena {
  eng::Runtime rt;
  eng::LogCapture log;
  _GameController* gc = nullptr;
  PlayerController* pc = nullptr;
  eng::GameObject* room = nullptr;
  Arena() {
    EXPECT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
    // Two frames pass before the singletons and the room are read, giving the loaded objects time
    // to start.
    rt.stepFrames(2, kFrame);
    gc = _GameController::instance.get();
    pc = PlayerController::instance.get();
    room = rt.find("sala_chefe1");
  }
  eng::Vec3 local(float x, float y) const { return chefe1::arenaPoint({x, y, -1.1f}); }
  void put(float x, float y) {
    const eng::Vec3 p = local(x, y);
    pc->transform().setPosition({p.x, p.y, -1.1f});
    // Clears the speed as well, so a fall or run from before the move does not carry the player
    // off the new spot.
    pc->playerRb->setVelocity({0, 0});
  }
  // Adding a half rounds to the nearest frame: 0.1 s becomes 6 frames, even if the division lands
  // slightly under 6.
  void seconds(double s) { rt.stepFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  // Pages the speaking scene until it closes or another takes over.
  void pageOut() {
    // Remembers the scene that is speaking at entry, so paging stops as soon as another one takes
    // over. The limit of 200 pages ends the loop if the chat never closes.
    cutscene* s = gc->cutscene.get() ? static_cast<cutscene*>(gc->cutscene.get()) : nullptr;
    for (int i = 0; i < 200 && s && gc->cutscene.get() == s && gc->hudchat->activeSelf(); ++i) {
      s->nextdiag();
      rt.stepFrames(3, kFrame);
    }
    seconds(0.3);
  }
  chefe1* boss() const { return rt.findObjectOfType<chefe1>(); }
  // Skips templates as well as leaving objects, so a loaded prefab is not mistaken for a live
  // copy.
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& go : rt.objects()) n += go->name == name && !go->leaving() && !go->isTemplate() ? 1 : 0;
    return n;
  }
  // Hands the director a contact with the player's collider directly, so the encounter starts
  // without depending on movement or the exact trigger spot.
  void walkIntoEncounter(const char* director) {
    cutscene* d = room->findPath(director)->getComponent<cutscene>();
    eng::Collision2D contact;
    contact.collider = pc->gameObject().getComponent<eng::Collider2D>();
    d->onCollisionEnter2D(contact);
    seconds(0.2);
  }
};

TEST(Chefe1Arena, TheArenaSitsInItsRangeWithItsNamedParts) {
  Arena a;
  ASSERT_NE(a.room, nullptr);
  for (const char* name : {"colisor_teto_feche1", "gancho_position_tras", "gancho_position_frente",
                           "gancho_position_frente2", "life_position", "life_position2", "portao_chefe1 (sala2)", "canhao"}) {
    eng::GameObject* go = a.rt.find(name);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_GE(go->transform().position().x, 120) << name;
    EXPECT_LE(go->transform().position().x, 165) << name;
  }
  EXPECT_EQ(a.rt.find("chefe1Death"), nullptr) << "switched off until the cannon's habilita";
  EXPECT_FALSE(a.log.contains("error"));
}

// One long run in which each stage relies on the state the previous one left: encounter, death,
// return, grab, ride, cannon, victory. The order cannot be changed, and ASSERT stops the run where
// going on would use a null object.
TEST(Chefe1Arena, FromTheEncounterThroughADeathAndTheReturnToTheCannonsWin) {
  Arena a;
  ASSERT_NE(a.room, nullptr);
  a.put(63, -24.5f);
  a.seconds(0.5);
  a.walkIntoEncounter("encontro_chefe1");
  EXPECT_EQ(a.gc->funcaoMorte, "chefe1");
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE);
  a.seconds(12);
  ASSERT_TRUE(a.gc->hudchat->activeSelf());
  chefe1* boss = a.boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(a.count("portao_chefe1(Clone)"), 1);
  a.pageOut();
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_NE(std::find(BossFight::current().phases.begin(), BossFight::current().phases.end(), "stage3"),
            BossFight::current().phases.end());

  // A death in the fight resets it; the return scene replays it from line 28.
  a.gc->HpMin = 0;
  // The wait below ends on GAMEPLAY, which is also the state before the death, so the routine must
  // leave that state as soon as it starts or the wait is skipped.
  a.gc->startRoutine("playerdeath");
  const double t0 = eng::Time::realtimeAsDouble;
  while (a.gc->CurrentState != GameState::GAMEPLAY && eng::Time::realtimeAsDouble - t0 < 20) a.seconds(0.1);
  ASSERT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);
  a.seconds(0.2);
  EXPECT_EQ(a.boss(), nullptr) << "the boss goes";
  EXPECT_EQ(a.count("portao_chefe1(Clone)"), 0) << "and the prop";
  EXPECT_EQ(a.count("casco(Clone)"), 0);
  cutscene* back = a.room->findPath("volta_chefe1")->getComponent<cutscene>();
  ASSERT_TRUE(back->gameObject().activeSelf());
  EXPECT_EQ(back->linhaDoTexto, 28);

  a.put(63, -24.5f);
  a.seconds(0.5);
  a.walkIntoEncounter("volta_chefe1");
  a.seconds(5);
  ASSERT_TRUE(a.gc->hudchat->activeSelf());
  EXPECT_EQ(a.gc->textchat->text, a.gc->dialogos[28]);
  a.pageOut();
  EXPECT_EQ(a.count("chefe1(Clone)"), 1) << "one boss";
  EXPECT_EQ(a.count("portao_chefe1(Clone)"), 0) << "the return brings no gate prop";
  EXPECT_EQ(a.count("knock_volta(Clone)"), 1) << "but a fresh lamp for the shell";
  EXPECT_EQ(a.rt.find("botao_canhao"), nullptr) << "the cannon's button sleeps until the intermission";
  // The first boss was removed by the death, so the old pointer is stale and has to be fetched
  // again.
  boss = a.boss();
  ASSERT_NE(boss, nullptr);

  // The finale: below a fifth of its life the brute grabs the player.
  boss->transform().setPosition(a.local(73, -24.5f));
  a.put(68, -24.5f);
  a.seconds(0.2);
  boss->vida = 1;
  // Stops the current attack first, so no running routine can overwrite the state that vidacheck
  // picks. That state is checked at once, without a frame in between.
  boss->stopAllRoutines();
  boss->vidacheck();
  EXPECT_EQ(boss->Estado, ChefeState::DEATH1);
  // Steps single frames for at most 12 s and stops on the very frame the grab begins, so the 8.2 s
  // that follow are counted from there.
  for (int i = 0; i < 60 * 12 && !boss->agarraoloop; ++i) a.seconds(kFrame);
  EXPECT_TRUE(boss->agarraoloop) << "the grab run reached the player";
  a.seconds(8.2);
  ASSERT_NE(a.gc->cutscene.get(), nullptr);
  EXPECT_EQ(static_cast<cutscene*>(a.gc->cutscene.get())->funcao, "chatchefe1");
  a.pageOut();  // the talk's end sends "upstage"
  // At 5.6 s the sequence must still be a cutscene; another 2.2 s takes it past the end of the
  // ride.
  a.seconds(5.6);  // the hook lift; then the 1.9 s ride
  EXPECT_EQ(a.gc->CurrentState, GameState::CUTSCENE);
  a.seconds(2.2);
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_TRUE(a.pc->gameObject().activeSelf());
  EXPECT_NE(a.rt.find("botao_canhao"), nullptr) << "the intermission wakes the cannon's button";
  // Life is full again after the ride, so the removal below comes from the cannon ball and not
  // from the life of 1 set earlier.
  EXPECT_FLOAT_EQ(boss->vida, boss->vidaMaxima);

  // The cannon: the player steps on its button, the ball flies into the brute.
  eng::Ref<eng::GameObject> bossObject(&boss->gameObject());
  boss->stopAllRoutines();
  boss->Estado = ChefeState::DEFENDE;  // standing still in the ball's way
  boss->transform().setPosition(a.local(70, -24.4f));
  a.put(64.5f, -24.6f);
  for (int i = 0; i < 60 * 4 && bossObject; ++i) a.seconds(kFrame);
  EXPECT_FALSE(bossObject) << "the ball finished it";
  // Waits on the real clock because the victory slows game time; 20.5 s lies just past the 20.1 s
  // at which free play returns.
  const double v0 = eng::Time::realtimeAsDouble;
  while (eng::Time::realtimeAsDouble - v0 < 20.5) a.seconds(0.1);
  EXPECT_EQ(a.gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
  EXPECT_EQ(a.gc->funcaoMorte, "");
  // Exactly one entry each, even though the fight was started twice along the way.
  EXPECT_EQ(std::count(a.gc->persist.begin(), a.gc->persist.end(), slowmotion::kDefeatId), 1);
  EXPECT_EQ(std::count(a.gc->persist.begin(), a.gc->persist.end(), "portao_chefe1_sala2"), 1);
  // The recorded phases show that the win came through the whole chain, from the last stage over
  // the lift and ride to the slow motion.
  const std::string phases = BossFight::current().phaseList();
  for (const char* p : {"stage4", "upstage", "sobe", "slow"}) EXPECT_NE(phases.find(p), std::string::npos) << phases;
}

}  // namespace
