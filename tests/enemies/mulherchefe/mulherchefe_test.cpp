// The sorceress: the fight's start, her phase check, the state machine, the far side,
// the hit gate and what a hit does, her turns, the energy attack and her defeat.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "enemies/mulherchefe/startmulher.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "tests/enemies/mulherchefe/mulher_rig.h"
#include "world/camera/CameraShake.h"

namespace mulher_test {
namespace {

float bx(const mulherchefe* b) { return b->transform().position().x; }
// Facing is kept as the sign of the x scale, so a mirrored sorceress looks left.
bool facesLeft(const mulherchefe* b) { return b->transform().localScale().x < 0; }

// ---- the fight's start ----

TEST(Startmulher, StartsTheFightInThreeSteps) {
  MulherRig t;
  t.playerAt(185);
  std::vector<eng::GameObject*> objs;
  for (int i = 0; i < 9; ++i) {
    eng::GameObject* go = t.rt.createObject("obj" + std::to_string(i));
    // Each object starts in the state opposite to the one the start must leave it in, so every
    // switch shows. Those at 0, 2, 3 and 4 are to be turned off, and those at 1 and 6 turned on.
    go->setActive(i == 0 || i == 2 || i == 3 || i == 4);
    objs.push_back(go);
  }
  // Some places in the list have a fixed meaning: 5 is the player, 7 the inactive sorceress that
  // gets cloned, and 8 marks where the clone appears.
  objs[5] = t.player;
  eng::GameObject* boss = t.rt.createObject("mulher_chefe");
  boss->setActive(false);
  objs[7] = boss;
  objs[8]->transform().setPosition({189.9f, 18.8f, -1.1f});
  eng::GameObject* helper = t.rt.createObject("bossRei(Clone)");
  eng::Ref<eng::GameObject> helperRef = helper;
  eng::GameObject* hud = t.rt.createObject("panelHud");
  hud->setActive(false);
  t.gc->panelHud = hud;
  t.gc->HpMin = 2;
  t.gc->CurrentState = GameState::CUTSCENE;
  // Such a slow fade cannot finish within the test, so when no audio routine is left at the end,
  // the fight's start must have stopped it.
  t.audio->fadeSpeed = 0.0001f;
  t.audio->startRoutine("audiofade");

  eng::GameObject* starter = t.rt.createObject("startmulher");
  auto* s = starter->addComponent<startmulher>();
  s->telafade = t.fade;
  for (eng::GameObject* go : objs) s->obj.push_back(go);
  t.frames(1);
  ASSERT_TRUE(s->startRoutine("startcombat"));
  // The first step: the helper is removed and the screen begins to fade, but the player has not
  // been moved yet.
  t.frames(1);
  EXPECT_FALSE(helperRef) << "the helper goes";
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_EQ(t.fade->currentStateName(), "fadeIN");
  EXPECT_NEAR(t.px(), 185, 0.01f);

  // The second step, with the screen opening again. The player has been moved and part of the list
  // switched, while objects 0 and 3 and the game state wait for the third step 0.2 s or so later.
  t.seconds(2.0);
  EXPECT_EQ(t.fade->currentStateName(), "fadeOut");
  EXPECT_TRUE(objs[1]->activeSelf());
  EXPECT_TRUE(objs[6]->activeSelf());
  EXPECT_FALSE(objs[2]->activeSelf());
  EXPECT_FALSE(objs[4]->activeSelf());
  EXPECT_TRUE(objs[0]->activeSelf()) << "not yet";
  EXPECT_NEAR(t.px(), 194.13f, 0.01f);
  EXPECT_EQ(t.gc->CurrentState, GameState::CUTSCENE);

  t.seconds(0.3);
  EXPECT_FALSE(objs[0]->activeSelf());
  EXPECT_FALSE(objs[3]->activeSelf());
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY);
  eng::GameObject* made = t.rt.find("mulher_chefe(Clone)");
  ASSERT_NE(made, nullptr);
  EXPECT_NEAR(made->transform().position().x, 189.9f, 1e-3f);
  // The clone is the last entry of the temporary objects; the list must hold something before
  // back() may be called.
  ASSERT_FALSE(t.gc->ObjetosTemporarios.empty());
  EXPECT_EQ(t.gc->ObjetosTemporarios.back().get(), made);
  EXPECT_TRUE(t.gc->finalBoss);
  EXPECT_EQ(t.gc->HpMin, t.gc->HpMax);
  EXPECT_EQ(t.audio->routineCount(), 0);
  EXPECT_FALSE(t.audio->loop[4]);
  EXPECT_EQ(t.audio->turnodaMusica, 5);
  EXPECT_EQ(t.audio->sMusic->clip(), "Musica5");
  EXPECT_FLOAT_EQ(t.audio->sMusic->volume(), hurt_test::kMusicVolume);
}

// With one object in the list, every step that needs a later entry has to be skipped without
// stopping the routine. The state still reaches GAMEPLAY and `finalBoss` is set, although there is
// no sorceress to clone.
TEST(Startmulher, AShortListSkipsItsPiecesWithOneWarningEach) {
  MulherRig t;
  auto* s = t.rt.createObject("startmulher")->addComponent<startmulher>();
  s->obj = {t.rt.createObject("obj0")};
  t.frames(1);
  ASSERT_TRUE(s->startRoutine("startcombat"));
  t.seconds(2.5);
  EXPECT_EQ(t.gc->CurrentState, GameState::GAMEPLAY) << "the fight still starts";
  EXPECT_TRUE(t.gc->finalBoss);
  EXPECT_EQ(t.log.count("obj has 1 of its 9"), 1);
  EXPECT_EQ(t.log.count("no obj[7]"), 1);
  EXPECT_EQ(t.log.count(eng::LogLevel::Error), 0);
}

// ---- the phase check ----

TEST(Mulherchefe, ThePhaseCheckStartsTheTurnForHerLife) {
  // The rows stand on both sides of each limit: 81 and more gives the first turn, 51 to 80 the
  // second, and 50 or less the third. A life below zero still counts as the third.
  struct Case {
    int life;
    const char* turn;
    const char* stopped;  // a running turn it replaces
  };
  for (const Case& c : {Case{100, "fighter1", nullptr}, Case{81, "fighter1", nullptr}, Case{80, "fighter2", "fighter1"},
                        Case{51, "fighter2", "fighter1"}, Case{50, "fighter3", "fighter2"},
                        Case{-4, "fighter3", "fighter2"}}) {
    SCOPED_TRACE(c.life);
    MulherRig t;
    // Made quiet so that her opening turn is not running and cannot be mistaken for the one that
    // the check starts.
    mulherchefe* b = t.makeBoss(191, 100, true);
    if (c.stopped) b->startRoutine(c.stopped);
    b->vida = c.life;
    b->combatcheck();
    t.frames(1);
    EXPECT_EQ(b->routineCount(c.turn), 1);
    if (c.stopped) {
      EXPECT_EQ(b->routineCount(c.stopped), 0) << "the turn it replaces stops";
    }
    // Index 7 is the digit in the routine's name, so "fighter2" has to log "boss turno 2".
    EXPECT_TRUE(t.log.contains(std::string("boss turno ") + c.turn[7]));
  }
}

// Her life is set to 70 before her first frame, so the opening check already falls in the range of
// the second turn. No warning may be logged, which means that all her points were found.
TEST(Mulherchefe, HerFightBeginsAtOnceWithTheTurnForHerLife) {
  MulherRig t;
  mulherchefe* b = t.makeBoss(191, 70);
  EXPECT_EQ(b->routineCount("fighter2"), 1);
  EXPECT_EQ(b->CurrentState, mulher::SEGUINDO);
  EXPECT_EQ(t.log.count(eng::LogLevel::Warning), 0);
  ASSERT_EQ(b->posicoes.size(), 11u);
  EXPECT_EQ(b->posicoes[5]->gameObject().name, "posi_pantera");
  EXPECT_EQ(b->posicoes[10]->gameObject().name, "posi_teleportAfasta");
}

// ---- the state machine ----

TEST(Mulherchefe, FleesToTheEdgeAwayFromThePlayer) {
  struct Case {
    float playerX, start, edge;
    bool facesLeftAtEdge;
  };
  // She starts at 192, between the two edges. A player at 193.6 sends her left to 190, and one at
  // 186 sends her right to 194.
  for (const Case& c : {Case{193.6f, 192, 190, false}, Case{186, 192, 194, true}}) {
    SCOPED_TRACE(c.playerX);
    MulherRig t;
    t.playerAt(c.playerX);
    mulherchefe* b = t.makeBoss(c.start, 100, true);
    // Arriving is reported by `suave` turning true, so it has to be false before the walk begins.
    b->suave = false;
    b->CurrentState = mulher::FUGINDO;
    t.frames(1);
    EXPECT_TRUE(b->enyAnimation->getBool("walk"));
    EXPECT_EQ(facesLeft(b), c.edge < c.start) << "walks facing the edge";
    // The limit on frames makes a walk that never ends fail at the next line and not hang the
    // test.
    for (int i = 0; i < 400 && !b->suave; ++i) t.frames(1);
    ASSERT_TRUE(b->suave) << "done at the edge";
    if (c.edge < c.start) {
      EXPECT_LE(bx(b), 190.0f);
    } else {
      EXPECT_GE(bx(b), 194.0f);
    }
    EXPECT_NEAR(bx(b), c.edge, 0.1f);
    EXPECT_FALSE(b->enyAnimation->getBool("walk"));
    EXPECT_EQ(facesLeft(b), c.facesLeftAtEdge) << "turned back in";
  }
}

// The first part starts her 2.5 away and lets her walk up. The rows after it start her 0.5 away,
// already within the reach of 0.75, so that a single physics step decides which attack she
// chooses.
TEST(Mulherchefe, FollowsThePlayerAndStrikesWithinReach) {
  {
    MulherRig t;
    t.playerAt(193.5f);
    mulherchefe* b = t.makeBoss(191, 100, true);
    b->CurrentState = mulher::SEGUINDO;
    t.frames(1);
    EXPECT_FALSE(facesLeft(b)) << "walks right, to the player";
    EXPECT_GT(b->rb->velocity().x, 0.5f);
    // The uppercut leaves her state at SEGUINDO, so the loop must also look for its clip "att4" to
    // notice that strike.
    for (int i = 0; i < 300 && b->CurrentState == mulher::SEGUINDO && !b->enyAnimation->isCurrentState("att4"); ++i)
      t.frames(1);
    EXPECT_LE(std::fabs(bx(b) - t.px()), 0.75f) << "strikes only within reach";
  }
  struct Case {
    const char* what;
    bool inUppercutZone;
    float burn;
    const char* state;
  };
  const Case cases[] = {
      {"the close attack", false, 0, "att1"},
      {"the uppercut", true, 0, "att4"},
      {"no attack while any burn shows", false, 0.1f, "idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MulherRig t;
    t.playerAt(193.5f);
    mulherchefe* b = t.makeBoss(193.0f, 100, true);
    b->shoryukenAtivo = c.inUppercutZone;
    b->burn->burnAmount = c.burn;
    b->CurrentState = mulher::SEGUINDO;
    t.rt.step(eng::Time::fixedDeltaTime);
    EXPECT_EQ(b->enyAnimation->currentStateName(), c.state);
    if (c.inUppercutZone) {
      EXPECT_EQ(b->CurrentState, mulher::SEGUINDO);
      EXPECT_NEAR(b->imune, 1.0f, 0.03f) << "untouchable again (less this frame)";
      EXPECT_FLOAT_EQ(b->rb->gravityScale(), 1.0f);
      // One more step gives the throw time to show in her velocity.
      t.rt.step(eng::Time::fixedDeltaTime);
      EXPECT_GT(b->rb->velocity().y, 1.0f) << "thrown up";
    } else {
      // A burn of just 0.1 is enough to hold back the attack: she stays in SEGUINDO and keeps her
      // idle clip.
      EXPECT_EQ(b->CurrentState, c.burn > 0 ? mulher::SEGUINDO : mulher::ATAQUE1);
    }
  }
}

// The side is chosen by the player's x against 192, and exactly 192 counts as the right half:
// 191.99 sends her to 194.02 and 192 sends her to 190. She starts at 191.5 in every row, so the
// result can depend on the player alone. In both places she faces back towards the middle.
TEST(Mulherchefe, TheFarSideIsAwayFromThePlayer) {
  struct Case {
    float playerX, x;
    bool left;
  };
  for (const Case& c : {Case{191, 194.02f, true}, Case{191.99f, 194.02f, true}, Case{192, 190, false},
                        Case{193.5f, 190, false}}) {
    SCOPED_TRACE(c.playerX);
    MulherRig t;
    t.playerAt(c.playerX);
    mulherchefe* b = t.makeBoss(191.5f, 100, true);
    b->afasta();
    EXPECT_NEAR(bx(b), c.x, 1e-3f);
    EXPECT_NEAR(b->transform().position().y, kTeleportUpY, 1e-3f);
    EXPECT_EQ(b->mirror, c.left);
    EXPECT_EQ(facesLeft(b), c.left);
  }
}

// Followed in three looks. `suave` is false and the first effect is there as soon as the routine
// starts; after 0.7 s she is burnt away but has not moved; by 1.6 s she is on the far side, shown
// again, with a second effect made.
TEST(Mulherchefe, AFarTeleportFadesHerOutAndReportsDone) {
  MulherRig t;
  t.playerAt(191);
  mulherchefe* b = t.makeBoss(192, 100, true);
  ASSERT_TRUE(b->startRoutine("teleportafasta"));
  EXPECT_FALSE(b->suave);
  EXPECT_EQ(t.count("mulher_teleport_fx(Clone)"), 1);
  t.seconds(0.7);
  EXPECT_GE(b->burn->burnAmount.value(), 0.999f) << "burnt away in about 0.6 s";
  EXPECT_NEAR(bx(b), 192, 0.3f) << "not yet moved";
  t.seconds(0.9);
  EXPECT_TRUE(b->suave);
  EXPECT_EQ(b->CurrentState, mulher::PARADO);
  EXPECT_NEAR(bx(b), 194.02f, 0.05f);
  EXPECT_FLOAT_EQ(b->burn->burnAmount.value(), 0.0f) << "shown again";
  EXPECT_EQ(t.count("mulher_teleport_fx(Clone)"), 2);
}

// The point is destroyed before she is made, so her search for it finds nothing. The teleport must
// still set `suave`, because her turns wait for it and would otherwise stop there for good.
TEST(Mulherchefe, ATeleportWithoutItsPointStaysAndStillReportsDone) {
  MulherRig t;
  eng::destroy(t.rt.find("posi_teleportUP"));
  t.frames(1);
  mulherchefe* b = t.makeBoss(192, 100, true);
  ASSERT_TRUE(b->startRoutine("teleportafasta"));
  t.seconds(1.6);
  EXPECT_TRUE(b->suave) << "no turn waits for ever";
  EXPECT_NEAR(bx(b), 192, 0.3f);
  EXPECT_EQ(t.log.count("no scene object \"posi_teleportUP\""), 1);
  EXPECT_EQ(t.log.count("no posicoes[9]"), 1);
}

// ---- taking a hit ----

TEST(Mulherchefe, OnlyAClearBlowOfThePlayersOnAGroundedSorceressHits) {
  struct Case {
    const char* what;
    std::function<void(MulherRig&, mulherchefe&, eng::Collider2D&)> arrange;
    bool hits;
  };
  // The first row is the control. The three rows about `imune` fix its rule: she is untouchable
  // while it is above zero, so 0.01 refuses the blow while 0 and -1 let it through.
  const Case cases[] = {
      {"every condition holds", [](MulherRig&, mulherchefe&, eng::Collider2D&) {}, true},
      {"not the player's attack layer", [](MulherRig&, mulherchefe&, eng::Collider2D& c) { c.gameObject().setLayer(11); },
       false},
      {"a little burn", [](MulherRig&, mulherchefe& b, eng::Collider2D&) { b.burn->burnAmount = 0.1f; }, false},
      {"still untouchable", [](MulherRig&, mulherchefe& b, eng::Collider2D&) { b.imune = 0.01f; }, false},
      {"untouchable time just run out", [](MulherRig&, mulherchefe& b, eng::Collider2D&) { b.imune = 0; }, true},
      {"in the energy attack", [](MulherRig&, mulherchefe& b, eng::Collider2D&) { b.imune = -1; }, true},
      {"in the air", [](MulherRig&, mulherchefe& b, eng::Collider2D&) { b.ground = false; }, false},
      {"the archer's arrow", [](MulherRig&, mulherchefe&, eng::Collider2D& c) { c.gameObject().name = "arrowskill(Clone)"; },
       false},
      {"no life left", [](MulherRig&, mulherchefe& b, eng::Collider2D&) { b.vida = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MulherRig t;
    mulherchefe* b = t.makeBoss(191, 100, true);
    // Waits out her untouchable first second and lets her come to rest on the floor, since either
    // would refuse the blow in every row.
    t.seconds(1.1);
    ASSERT_TRUE(b->ground);
    eng::Collider2D* blow = t.makeBlow();
    // Arranged after the wait and with no frame before the blow, because a running frame could set
    // `ground` or `imune` anew and undo the row's condition.
    c.arrange(t, *b, *blow);
    const int life = b->vida;
    // The contact is reported by hand, so the result depends on the gate and not on where the two
    // colliders are.
    b->onTriggerEnter2D(*blow);
    EXPECT_EQ(b->vida < life, c.hits);
    EXPECT_EQ(b->enyAnimation->isCurrentState("hit"), c.hits);
    EXPECT_EQ(b->routineCount("teleportdamage"), c.hits ? 1 : 0);
  }
}

// The same blow is reported twice, at about 0.8 s and about 1.1 s, so the time since she was made
// is the one thing that differs between the refused hit and the one that counts.
TEST(Mulherchefe, NoHitInHerFirstSecond) {
  MulherRig t;
  mulherchefe* b = t.makeBoss(191, 100, true);
  eng::Collider2D* blow = t.makeBlow();
  t.seconds(0.8);
  b->onTriggerEnter2D(*blow);
  EXPECT_EQ(b->vida, 100);
  t.seconds(0.3);
  b->onTriggerEnter2D(*blow);
  EXPECT_LT(b->vida, 100);
}

// With a roll of 5 and INT 3, a plain blow takes 5 and leaves 95, while a skill blow takes 8 and
// leaves 92. The player stands to her right, so the push has to give her a negative x velocity.
TEST(Mulherchefe, AHitRollsShakesShowsAndPushesHerAway) {
  for (bool skill : {false, true}) {
    SCOPED_TRACE(skill ? "a skill blow" : "a plain blow");
    MulherRig t;
    t.playerAt(193.5f);
    mulherchefe* b = t.makeBoss(191, 100, true);
    t.seconds(1.1);
    t.gc->INT = 3;
    t.nextRoll = 5;
    eng::Collider2D* blow = t.makeBlow(skill ? "bumerangue(Clone)" : "hitEspada", skill);
    b->onTriggerEnter2D(*blow);
    EXPECT_EQ(b->danotomado, skill ? 8 : 5) << "the roll, plus INT for a skill";
    EXPECT_EQ(b->vida, 100 - b->danotomado);
    EXPECT_FLOAT_EQ(b->imune, 2.0f);
    EXPECT_EQ(t.count("mulher_hit_fx(Clone)"), 1);
    EXPECT_EQ(t.count("danoTxt(Clone)"), 1);
    // The shake component is off right after the hit and on again, with time to run, 0.1 s later.
    // Both readings are needed to see the short pause before the shake.
    EXPECT_FALSE(t.arenaShake->enabled()) << "the hit shake of \"shake_att\"";
    EXPECT_FALSE(t.shake->ShakeElapsedTime > 0) << "not the full shake";
    EXPECT_FALSE(facesLeft(b) == false && t.px() < bx(b));
    // The push is read from her velocity after a physics step has run.
    t.rt.step(eng::Time::fixedDeltaTime);
    EXPECT_LT(b->rb->velocity().x, 0) << "pushed away from the player on her right";
    t.seconds(0.1);
    EXPECT_TRUE(t.arenaShake->enabled());
    EXPECT_GT(t.arenaShake->ShakeElapsedTime, 0.0f);
  }
}

// Here her first turn is really running, unlike in the quiet tests. The hit starts its own routine
// beside that turn without stopping it, and must end with `suave` true so that the turn can go on
// from its wait.
TEST(Mulherchefe, AfterAHitSheTeleportsAwayAndFleesWithHerMoveDone) {
  MulherRig t;
  t.playerAt(191);
  mulherchefe* b = t.makeBoss(192, 100, false);
  t.seconds(1.1);
  // After 1.1 s of real fighting she may be in the air or partly burnt, and either would refuse
  // the blow, so both are set to values that let it through.
  b->ground = true;
  b->burn->burnAmount = 0;
  b->onTriggerEnter2D(*t.makeBlow());
  ASSERT_EQ(b->routineCount("teleportdamage"), 1);
  EXPECT_EQ(b->routineCount("fighter1"), 1) << "the turn goes on";
  b->stopRoutine("fighter1");  // to see where the hit leaves her
  for (int i = 0; i < 120 && b->routineCount("teleportdamage") > 0; ++i) t.frames(1);
  EXPECT_EQ(b->CurrentState, mulher::FUGINDO);
  EXPECT_TRUE(b->suave);
  EXPECT_NEAR(bx(b), 194.02f, 0.1f) << "the far side";
  EXPECT_FLOAT_EQ(b->burn->burnAmount.value(), 0.0f);
  EXPECT_FLOAT_EQ(b->rb->gravityScale(), 10.0f);
  EXPECT_FLOAT_EQ(b->rb->linearDamping(), 10.0f);
}

// ---- her turns ----

// The first turn, step by step, with the animator and the state machine kept out of it
// (no clip events, no ground): each step waits for `suave`.
TEST(Mulherchefe, TheFirstTurnRunsItsStepsInOrder) {
  MulherRig t;
  t.playerAt(191);
  mulherchefe* b = t.makeBoss(192, 100, true);
  // With an empty mask nothing counts as ground, and as a kinematic body she does not fall.
  // Together with the disabled animator this leaves `suave` to be set by the test and the
  // teleports.
  b->wathIsGround = eng::LayerMask(0);
  b->rb->setBodyType(eng::RigidbodyType2D::Kinematic);
  b->rb->setVelocity({0, 0});
  b->enyAnimation->setEnabled(false);
  t.frames(1);
  ASSERT_TRUE(b->startRoutine("fighter1"));
  // Plays the part of a finished move: it reports done, then runs one frame so that the waiting
  // turn can take its next step.
  auto done = [&] {
    b->suavee();
    t.frames(1);
  };
  EXPECT_EQ(b->CurrentState, mulher::SEGUINDO);
  EXPECT_FALSE(b->suave);
  t.frames(3);
  EXPECT_EQ(b->CurrentState, mulher::SEGUINDO) << "waits for the move";
  done();
  EXPECT_EQ(b->CurrentState, mulher::FUGINDO) << "step 1";
  EXPECT_FALSE(b->suave);
  done();
  EXPECT_EQ(b->CurrentState, mulher::SEGUINDO) << "step 2 keeps suave ...";
  // Step 2 leaves `suave` true, so this frame is enough to reach step 3 without another done().
  t.frames(1);
  EXPECT_EQ(b->CurrentState, mulher::ATAQUE1) << "... and ends at the next test: step 3";
  EXPECT_EQ(b->enyAnimation->currentStateName(), "att3");
  EXPECT_FALSE(b->suave);
  done();
  EXPECT_EQ(b->CurrentState, mulher::SEGUINDO) << "step 4";
  done();
  EXPECT_EQ(b->CurrentState, mulher::ATAQUE1) << "step 5";
  done();
  EXPECT_EQ(b->routineCount("teleportafasta"), 1) << "step 6";
  // A teleport reports done by itself, so no done() is called here. The wait of 1.6 s covers the
  // whole teleport and the start of step 7.
  t.seconds(1.6);
  EXPECT_EQ(b->CurrentState, mulher::ATAQUE1) << "step 7, once she is on the far side";
  EXPECT_NEAR(bx(b), 194.02f, 0.05f);
  done();
  EXPECT_EQ(b->routineCount("teleportafasta"), 1) << "step 8";
  t.seconds(1.6);
  EXPECT_EQ(b->CurrentState, mulher::ATAQUE1) << "step 9";
  // Lowered before the rest ends, so that the check after it finds 60, in the range of 51 to 80,
  // and changes to the second turn.
  b->vida = 60;
  done();
  t.seconds(0.9);
  EXPECT_EQ(b->routineCount("fighter2"), 0) << "a second of rest";
  t.seconds(0.2);
  EXPECT_EQ(b->routineCount("fighter2"), 1) << "then the phase check";
  EXPECT_EQ(b->routineCount("fighter1"), 0);
}

// Watches her x to find the moment she moves, since she stays at 191 while out of sight. The loop
// gives up after 3 s, so a strike that never comes fails the time check and does not hang the
// test.
TEST(Mulherchefe, TheAmbushSummonsTheBeastAndStrikesFromAboveThePlayer) {
  MulherRig t;
  t.playerAt(193);
  mulherchefe* b = t.makeBoss(191, 100, true);
  b->fxteleport();
  b->chamapantera();
  // The ambush counts as a move in progress, so a turn that waits for `suave` would hold until it
  // ends.
  EXPECT_FALSE(b->suave);
  eng::GameObject* beast = t.rt.find("pantera(Clone)");
  ASSERT_NE(beast, nullptr);
  EXPECT_NEAR(beast->transform().position().x, kPantera, 0.05f);
  EXPECT_NEAR(beast->transform().position().y, 18.517f, 1e-3f);
  const double start = eng::Time::timeAsDouble;
  while (std::fabs(bx(b) - 191) < 0.5f && eng::Time::timeAsDouble - start < 3) t.frames(1);
  EXPECT_NEAR(eng::Time::timeAsDouble - start, 2.5, 0.05) << "out of sight for 2.5 s";
  EXPECT_NEAR(bx(b), t.px(), 0.05f) << "then over the player";
  EXPECT_NEAR(b->transform().position().y, kDouble3Y, 0.05f);
  EXPECT_TRUE(b->enyAnimation->isCurrentState("att2"));
  EXPECT_EQ(b->CurrentState, mulher::PARADO);
  EXPECT_FLOAT_EQ(b->burn->burnAmount.value(), 0.0f);
  // Added to the 2.5 s already spent, this reaches the end of the beast's 7 s.
  t.seconds(4.5);
  EXPECT_EQ(t.count("pantera(Clone)"), 0) << "the beast goes after 7 s";
}

TEST(Mulherchefe, TheEnergyAttackBringsItsPiecesAtTheirPointsAndTimes) {
  MulherRig t;
  t.playerAt(193);
  mulherchefe* b = t.makeBoss(191, 100, true);
  // As a kinematic body she is not pulled about by gravity during the long attack, so a change in
  // her position comes from her own move over the player.
  b->rb->setBodyType(eng::RigidbodyType2D::Kinematic);
  const double start = eng::Time::timeAsDouble;
  b->energia();
  EXPECT_FLOAT_EQ(b->imune, -1.0f) << "she can be hit throughout";
  // Runs up to a time measured from the start of the attack, so the small overrun of one wait does
  // not add to the next. Each piece is looked for 0.05 s before and after its time, such as 1.75
  // and 1.85 for the orb at 1.8 s.
  auto until = [&](double s) {
    while (eng::Time::timeAsDouble - start < s) t.frames(1);
  };
  until(1.75);
  EXPECT_EQ(t.count("mulher_energia(Clone)"), 0);
  until(1.85);
  eng::GameObject* orb = t.rt.find("mulher_energia(Clone)");
  ASSERT_NE(orb, nullptr) << "the orb at 1.8 s";
  EXPECT_NEAR(orb->transform().position().x, 192, 1e-3f);
  // The orb takes the x of "posi_doublefx2" and sits 0.05 below its height of 19.5.
  EXPECT_NEAR(orb->transform().position().y, 19.45f, 1e-3f);
  EXPECT_NEAR(orb->transform().position().z, 2.25f, 1e-3f);
  until(2.25);
  EXPECT_EQ(t.count("mulher_pedras(Clone)"), 0);
  until(2.35);
  eng::GameObject* stones = t.rt.find("mulher_pedras(Clone)");
  ASSERT_NE(stones, nullptr) << "the stones at 2.3 s";
  // The stones appear 0.041 to the right of their point at 193.5, at the point's own height.
  EXPECT_NEAR(stones->transform().position().x, 193.541f, 1e-3f);
  EXPECT_NEAR(stones->transform().position().y, kStonesY, 1e-3f);
  EXPECT_NEAR(stones->transform().position().z, -1.13f, 1e-3f);
  until(5.25);
  EXPECT_EQ(t.count("pantera(Clone)"), 0);
  until(5.35);
  EXPECT_EQ(t.count("pantera(Clone)"), 1) << "the beast at 5.3 s";
  EXPECT_EQ(t.count("mulher_energia(Clone)"), 0) << "the orb goes";
  EXPECT_NEAR(bx(b), 191, 0.3f);
  until(7.35);
  EXPECT_NEAR(bx(b), 193, 0.05f) << "over the player at 7.3 s";
  EXPECT_NEAR(b->transform().position().y, kDouble3Y, 0.3f);
  EXPECT_TRUE(b->enyAnimation->isCurrentState("att2"));
  EXPECT_FLOAT_EQ(b->burn->burnAmount.value(), 0.0f);
}

// ---- her defeat ----

TEST(Mulherchefe, TheKillingHitEndsTheFightOnceEvenUnderALaterHit) {
  MulherRig t;
  // With 6 life and a roll of 9 the hit leaves -3. The life is not held at zero, and the later
  // check relies on that same -3 to show that nothing more was taken.
  mulherchefe* b = t.makeBoss(191, 6, true);
  t.seconds(1.1);
  // She is destroyed before the test ends, so her object is followed through a Ref, which turns
  // false at that moment.
  eng::Ref<eng::GameObject> boss = &b->gameObject();
  eng::Collider2D* blow = t.makeBlow();
  t.nextRoll = 9;
  b->onTriggerEnter2D(*blow);
  EXPECT_EQ(b->vida, -3);
  EXPECT_EQ(t.count("danoTxt(Clone)"), 1) << "the killing hit shows its popup";
  EXPECT_EQ(t.count("mulher_hit_fx(Clone)"), 1);
  EXPECT_EQ(t.log.count("maidencheck"), 1) << "her achievement";
  EXPECT_EQ(t.gc->CurrentState, GameState::CUTSCENE);
  EXPECT_TRUE(t.started(*t.gc, "final"));
  EXPECT_EQ(b->routineCount(), 0) << "her routines stop";

  t.seconds(1);
  // Opens the other conditions of the gate again, so that the later blow can be refused just
  // because she has no life left.
  b->imune = 0;
  b->ground = true;
  b->onTriggerEnter2D(*blow);
  EXPECT_EQ(b->vida, -3) << "ignored";
  EXPECT_EQ(t.log.count("maidencheck"), 1);
  EXPECT_EQ(t.gc->routineCount("final"), 1) << "one ending";
  EXPECT_EQ(t.gc->CurrentState, GameState::CUTSCENE);
  // Together with the second already spent this makes 2.8 s, with her object still there. The next
  // 0.3 s pass the 3 s mark, so the two readings stand on either side of her removal.
  t.seconds(1.8);
  EXPECT_TRUE(boss);
  t.seconds(0.3);
  EXPECT_FALSE(boss) << "removed 3 s after the killing hit";
}

}  // namespace
}  // namespace mulher_test
