/*
 * Checks the mechanics that move the player: a balloon and a one-time pad that throw it up, a
 * conveyor and a wall that shift it a little each physics step. Each fixture adds its mechanic to
 * the shared rig, whose player controller only holds data, so a change in position or velocity can
 * be measured against force, gravity and step length. Expected values rest on a 0.02 s physics
 * step, while the tests advance in frames of 1/60 s. Several tests give the player a second
 * collider, since one player must count once however many of its colliders touch.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator_controller.h"
#include "tests/world/mechanics/mechanics_rig.h"
#include "world/mechanics/AjustParede.h"
#include "world/mechanics/balao.h"
#include "world/mechanics/esteira.h"
#include "world/mechanics/trampolimup.h"

namespace {

using mechanics_test::MechanicsRig;

constexpr const char* kBalloonController = R"({
  "states": [ { "name": "balaoIdle" }, { "name": "balaoUp" } ], "defaultState": "balaoIdle" })";

// A balloon one unit below the falling player.
struct Balloon : MechanicsRig {
  // Declared before the components because they are added to it; members initialise in this order.
  eng::GameObject* obj = box("balao", {0, -1.5f, -1.1f}, {2, 0.5f});
  eng::Animator* look = obj->addComponent<eng::Animator>();
  balao* b = obj->addComponent<balao>();
  Balloon() {
    look->setController(eng::AnimatorController::fromJson(kBalloonController, "balao_test"));
    b->balaoAnimation = look;
    // Differs from the maximum of 1, so the test notices if the source's own volume is replaced.
    audio->sFX->setVolume(0.4f);
    AudioController::volumeMaximoFX = 1;
    frames(1);
  }
};

TEST(balao, ThePlayerLandingIsThrownUpKeepingItsRun) {
  Balloon w;
  w.body->setVelocity({1.5f, 0});
  ASSERT_TRUE(w.until([&] { return w.log.contains("balao2"); }));
  EXPECT_TRUE(w.log.contains("balao"));
  EXPECT_EQ(w.audio->sFX->clip(), "fx17");
  EXPECT_FLOAT_EQ(w.audio->sFX->volume(), 0.4f) << "the source keeps its volume";
  EXPECT_TRUE(w.look->isCurrentState("balaoUp"));
  // Starts far below any real speed so that the first sample replaces it. The peak is tracked over
  // 30 frames because gravity slows the player again after the throw.
  float highest = -1e9f;
  for (int i = 0; i < 30; ++i, w.frames(1)) highest = std::max(highest, w.body->velocity().y);
  // 420 over one 0.02 s step: 8.4 units per second up, less a step of gravity.
  EXPECT_NEAR(highest, 8.4f - 9.81f * 0.02f, 0.4f);
  // The force's horizontal part is the run speed itself: 1.5 over one step adds 0.03.
  EXPECT_NEAR(w.body->velocity().x, 1.5f + 1.5f * 0.02f, 0.004f);
  EXPECT_TRUE(w.anim->isCurrentState("Jump_up"));
}

// The same body falls on the same balloon; only its tag differs. One second is ample for the short
// fall.
TEST(balao, OthersLandingOnItAreNotThrown) {
  Balloon w;
  w.player->tag = "inimigo";
  w.seconds(1);
  EXPECT_FALSE(w.log.contains("balao"));
  EXPECT_TRUE(w.look->isCurrentState("balaoIdle"));
}

// A one-time pad around the player, with its solid top and extra blocker.
struct Pad : MechanicsRig {
  eng::GameObject* obj = rt.createObject("trampolim");
  trampolimup* pad = obj->addComponent<trampolimup>();
  eng::GameObject* colisor = rt.createObject("colisor", obj);
  // These references turn false once their object is destroyed, so they can still be tested when
  // the raw pointers no longer may be used.
  eng::Ref<eng::GameObject> alive{obj};
  eng::Ref<eng::GameObject> blocker{colisor};
  Pad() {
    // Without gravity, any vertical speed comes from the pad; the player waits at x 10, clear of
    // it, until touch().
    body->setGravityScale(0);
    player->transform().setPosition({10, 0, -1.1f});
    obj->transform().setPosition({0, 0, -1.1f});
    obj->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    pad->trampolincollider = obj->addComponent<eng::PolygonCollider2D>();
    pad->trampolineffect = obj->addComponent<eng::PlatformEffector2D>();
    pad->colisor = colisor;
    frames(1);
  }
  void touch() {
    player->transform().setPosition({0, 0, -1.1f});
    frames(3);
  }
};

TEST(trampolimup, ThrowsThePlayerUpOnceAndIsGone) {
  Pad p;
  // The fall must be cancelled first: 500 over 0.02 s gives 10, whereas keeping the -3 would leave
  // 7.
  p.body->setVelocity({0, -3});
  p.touch();
  EXPECT_FALSE(p.alive) << "the pad is removed";
  EXPECT_FALSE(p.blocker);
  EXPECT_NEAR(p.body->velocity().y, 10.0f, 1e-3f) << "500 over one step from a stop";
}

// A touch outside free play must neither throw the player nor use up the pad.
TEST(trampolimup, OnlyInFreePlay) {
  Pad p;
  p.gc->CurrentState = GameState::CUTSCENE;
  p.touch();
  ASSERT_TRUE(p.alive);
  EXPECT_TRUE(p.pad->trampolincollider);
  EXPECT_NEAR(p.body->velocity().y, 0.0f, 1e-3f);
  // Walking off and on again once the scene hands back.
  p.player->transform().setPosition({10, 0, -1.1f});
  p.frames(3);
  p.gc->CurrentState = GameState::GAMEPLAY;
  p.touch();
  EXPECT_FALSE(p.alive);
}

TEST(trampolimup, TwoPlayerCollidersInOneStepBounceOnce) {
  Pad p;
  eng::GameObject* shield = p.rt.createObject("escudo", p.player);
  shield->tag = "Player";
  // The shield is a second collider tagged as the player. Were both to throw, the speed would be
  // 20 instead of 10.
  shield->addComponent<eng::BoxCollider2D>()->setSize({0.3f, 0.3f});
  p.touch();
  EXPECT_FALSE(p.alive);
  EXPECT_NEAR(p.body->velocity().y, 10.0f, 1e-3f);
}

// A wide conveyor under the player, who floats so that only the belt moves it.
struct Belt : MechanicsRig {
  eng::GameObject* obj = box("esteira", {0, 0, -1.1f}, {20, 1}, true);
  esteira* belt = obj->addComponent<esteira>();
  Belt() {
    body->setGravityScale(0);
    player->transform().setPosition({0, 0.2f, -1.1f});
    // Set by hand, since the dormant controller does not look for the ground itself.
    pc->ground = true;
    belt->speedLocation = -2;
    frames(1);
  }
};

TEST(esteira, CarriesAGroundedPlayerAtItsSpeedAndLetsGoOnLeaving) {
  Belt b;
  const float x0 = b.px();
  b.seconds(1);
  EXPECT_NEAR(b.px() - x0, -2.0f, 0.1f);
  EXPECT_TRUE(b.pc->esteira);
  // Ten units up is clear of the belt, which must then drop its flag on the player.
  b.player->transform().setPosition({0, 10, -1.1f});
  b.frames(3);
  EXPECT_FALSE(b.pc->esteira);
}

TEST(esteira, LeavesAPlayerInTheAirAlone) {
  Belt b;
  // The player was grounded during the fixture's first frame, so the starting position is read
  // only after this change.
  b.pc->ground = false;
  const float x0 = b.px();
  b.seconds(0.5f);
  EXPECT_FLOAT_EQ(b.px(), x0);
  EXPECT_FALSE(b.pc->esteira);
}

TEST(esteira, APlayerTouchingWithTwoCollidersIsCarriedOnce) {
  Belt b;
  eng::GameObject* shield = b.rt.createObject("escudo", b.player);
  shield->tag = "Player";
  shield->addComponent<eng::BoxCollider2D>()->setSize({0.3f, 0.3f});
  // Gives the second collider a frame to register before measuring; carried twice, the player
  // would cover about 4 units instead of 2.
  b.frames(1);
  const float x0 = b.px();
  b.seconds(1);
  EXPECT_NEAR(b.px() - x0, -2.0f, 0.1f);
}

// In the first row 25 steps of 0.01 lift the player 0.25, and the 0.05 to the right must be
// ignored; it would have added 1.25. The second row moves 25 times -0.02, so 0.5 to the left.
TEST(AjustParede, NudgesThePlayerEachStepUpFirstElseRight) {
  struct Case {
    const char* pins;
    float up, right;
    eng::Vec2 perStep;
  } cases[] = {
      {"up wins over right", 0.01f, 0.05f, {0, 0.01f}},
      {"right when up is 0", 0, -0.02f, {-0.02f, 0}},
      {"neither: stays", 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pins);
    MechanicsRig w;
    w.body->setGravityScale(0);
    eng::GameObject* wall = w.box("parede", {0, 0, -1.1f}, {20, 20}, true);
    auto* nudge = wall->addComponent<AjustParede>();
    nudge->up = c.up;
    nudge->right = c.right;
    // A second collider of the player's: still one nudge a step.
    eng::GameObject* shield = w.rt.createObject("escudo", w.player);
    shield->tag = "Player";
    shield->addComponent<eng::BoxCollider2D>()->setSize({0.3f, 0.3f});
    w.frames(1);
    const float x0 = w.px(), y0 = w.py();
    w.seconds(0.5f);  // 25 steps
    EXPECT_NEAR(w.px() - x0, 25 * c.perStep.x, 0.06f);
    EXPECT_NEAR(w.py() - y0, 25 * c.perStep.y, 0.02f);
  }
}

}  // namespace
