/*
 * Checks a floor button that fires and turns a cannon, and a rolling stone that returns to its
 * start at a fixed interval. The cannon fixture moves a floating player on and off the button,
 * then reads the result from the two animators, the camera shake and the barrel's angle. A firing
 * button stays down for three seconds after the player leaves, while a plain one comes up at once.
 * The waits in the tests are placed just before and just after such limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator_controller.h"
#include "tests/world/mechanics/mechanics_rig.h"
#include "world/camera/CameraShake.h"
#include "world/mechanics/cannon.h"
#include "world/mechanics/pedra_rola.h"

namespace {

using mechanics_test::MechanicsRig;

constexpr const char* kButtonController = R"({
  "states": [ { "name": "button_up" }, { "name": "button_down" } ], "defaultState": "button_up" })";
constexpr const char* kCannonController = R"({
  "states": [ { "name": "cannon_idle" }, { "name": "cannon_fire" } ], "defaultState": "cannon_idle" })";

// A floor button and its cannon; the player floats and is moved on and off the button.
struct Cannon : MechanicsRig {
  eng::GameObject* button = box("botao", {0, 0, -1.1f}, {1, 1}, true);
  eng::Animator* buttonAnim = button->addComponent<eng::Animator>();
  cannon* c = button->addComponent<cannon>();
  eng::GameObject* gun = rt.createObject("canhao");
  eng::Animator* gunAnim = gun->addComponent<eng::Animator>();
  CameraShake* shake = rt.createObject("shake_att")->addComponent<CameraShake>();

  Cannon() {
    buttonAnim->setController(eng::AnimatorController::fromJson(kButtonController, "button_test"));
    gunAnim->setController(eng::AnimatorController::fromJson(kCannonController, "cannon_test"));
    c->cannonAnimation = gunAnim;
    c->CannonRotation = &gun->transform();
    c->CameraShake = shake;
    // Firing is the default here; tests of the plain button or of turning switch it off before
    // stepping on.
    c->fire = true;
    body->setGravityScale(0);
    player->transform().setPosition({10, 0, -1.1f});
    frames(1);
  }
  void stepOn() {
    player->transform().setPosition({0, 0, -1.1f});
    frames(2);
  }
  void stepOff() {
    player->transform().setPosition({10, 0, -1.1f});
    frames(2);
  }
  // Reads the clip shown, not the ativo flag, which the tests check separately.
  bool down() const { return buttonAnim->isCurrentState("button_down"); }
};

TEST(cannon, AFiringButtonFiresShakesRumblesAndComesUpThreeSecondsAfterStepOff) {
  Cannon w;
  w.stepOn();
  EXPECT_TRUE(w.c->ativo);
  EXPECT_TRUE(w.down());
  EXPECT_TRUE(w.gunAnim->isCurrentState("cannon_fire"));
  EXPECT_FLOAT_EQ(w.shake->ShakeElapsedTime, w.shake->ShakeDuration);
  EXPECT_TRUE(w.log.contains("Nenhum controle de Xbox conectado!")) << "the rumble asked for a gamepad";
  w.stepOff();
  // With stepOff's two frames, 2.8 s is still short of three seconds; the further 0.3 s passes it.
  w.seconds(2.8f);
  EXPECT_TRUE(w.down());
  EXPECT_TRUE(w.c->ativo);
  w.seconds(0.3f);
  EXPECT_FALSE(w.down());
  EXPECT_FALSE(w.c->ativo);
  EXPECT_TRUE(w.gunAnim->isCurrentState("cannon_idle"));
}

// The second step-off comes more than 2 s after the first. After another 2.8 s the first wait
// would long be over, so a button still down shows that the wait began again.
TEST(cannon, SteppingOnAndOffAgainKeepsItDownAndRestartsTheWait) {
  Cannon w;
  w.stepOn();
  w.stepOff();
  w.seconds(2);
  // Cleared so that a second shot would show up as a new shake.
  w.shake->ShakeElapsedTime = 0;
  w.stepOn();
  EXPECT_FLOAT_EQ(w.shake->ShakeElapsedTime, 0) << "a button already down does nothing";
  w.stepOff();
  w.seconds(2.8f);
  EXPECT_TRUE(w.down()) << "the first wait no longer counts";
  // The earlier wait must have been stopped, not left to run beside the new one.
  EXPECT_EQ(w.c->routineCount("delay"), 1);
  w.seconds(0.3f);
  EXPECT_FALSE(w.down());
}

TEST(cannon, APlainButtonPressesAndComesUpAtOnceWithoutFiring) {
  Cannon w;
  w.c->fire = false;
  w.stepOn();
  EXPECT_TRUE(w.down());
  EXPECT_TRUE(w.gunAnim->isCurrentState("cannon_idle"));
  EXPECT_FLOAT_EQ(w.shake->ShakeElapsedTime, 0);
  // Two frames are enough here, as a plain button has no wait.
  w.stepOff();
  EXPECT_FALSE(w.down());
  EXPECT_FALSE(w.c->ativo);
}

TEST(cannon, TurnsTowardsItsAngleWhileTheButtonIsDown) {
  Cannon w;
  w.c->fire = false;
  w.c->angle = 40;
  w.stepOn();
  const float start = w.gun->transform().eulerAngles().y;
  w.seconds(1);  // 50 more steps of 0.5 % each
  const float y = w.gun->transform().eulerAngles().y;
  EXPECT_GT(y, start);
  // Each step closes 0.5 % of the remaining angle, so 52 steps leave 0.995^52, about 0.77, and the
  // barrel stands near 40 * 0.23 = 9.2 degrees.
  EXPECT_NEAR(y, 40 * (1 - std::pow(0.995f, 52.0f)), 0.6f);
  w.stepOff();
  w.seconds(1);
  // A step at this angle is about 0.15 degrees, so the margin allows for one before the button is
  // up, but not for a second of turning.
  EXPECT_NEAR(w.gun->transform().eulerAngles().y, y, 0.3f) << "stops turning once up";
}

TEST(cannon, ReachesItsAngleTheShortWayAndStops) {
  struct Case {
    float angle;
    float reads;  // as the barrel's angle reads back, in [0, 360)
  };
  // From the start at 10 the longest short way is 100 degrees, to 270. After 1250 steps 0.995^1250
  // leaves about 0.19 of them, inside the 0.5 allowed.
  const Case cases[] = {{-90, 270}, {-1, 359}, {0, 0}, {359, 359}, {450, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Cannon w;
    w.c->fire = false;
    w.c->angle = c.angle;
    w.gun->transform().setEulerAngles({0, 10, 0});
    w.stepOn();
    w.seconds(25);  // 1250 steps of 0.5 % each
    // How far apart two angles lie on the circle.
    auto apart = [](float a, float b) { return std::fabs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f); };
    const float reached = w.gun->transform().eulerAngles().y;
    // Measured on the circle, because an angle just under 0 reads back near 360: 359.9 against 0
    // is 0.1 apart, not 359.9.
    EXPECT_LT(apart(reached, c.reads), 0.5f) << "reached";
    w.seconds(1);
    EXPECT_LT(apart(w.gun->transform().eulerAngles().y, reached), 0.05f) << "and the barrel stops";
  }
}

// Fire is still on, so the press takes the firing path with no shake, animator or barrel to use.
TEST(cannon, ABrokenSetUpIsQuiet) {
  Cannon w;
  w.c->CameraShake.reset();
  w.c->cannonAnimation.reset();
  w.c->CannonRotation.reset();
  w.stepOn();
  w.stepOff();
  w.seconds(3.5f);
  EXPECT_FALSE(w.down());
}

TEST(pedra_rola, RollsBackToItsStartEveryTempoSeconds) {
  MechanicsRig w;
  eng::GameObject* stone = w.rt.createObject("pedra");
  stone->transform().setPosition({2, 5, -1.1f});
  auto* rb = stone->addComponent<eng::Rigidbody>();
  auto* p = stone->addComponent<pedra_rola>();
  p->rb = rb;
  p->tempo = 1;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // In 0.9 s the stone falls about 4 units, from 5 to near 1. The next 0.12 s passes the
    // one-second mark, and the second round shows that the return repeats.
    w.seconds(0.9f);
    EXPECT_LT(stone->transform().position().y, 3.0f) << "falling";
    w.seconds(0.12f);
    EXPECT_NEAR(stone->transform().position().y, 5.0f, 0.1f) << "back at the start";
    // Moved back without being stopped, it would still be falling at nearly 10 units per second.
    EXPECT_GT(rb->velocity().y, -1.0f) << "from rest";
  }
  EXPECT_EQ(p->oldPosition, (eng::Vec3{2, 5, -1.1f}));
}

}  // namespace
