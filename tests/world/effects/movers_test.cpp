/*
 * Checks components that move, turn or remove their own object: a swing between bounds, a rotation
 * per physics step, a periodic jump to the player and timed destruction. Each test places an
 * object in a fresh runtime, sets public fields before the first step and compares transforms or
 * object lifetime after a known number of frames. Most variants sit in case tables whose first
 * text names the behaviour in a failure message. Swings and timers are stepped at 1/60 s,
 * rotations at 0.02 s so that each step is one physics step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "player/PlayerController.h"
#include "world/effects/Sine.h"
#include "world/effects/autoDestroy.h"
#include "world/effects/position.h"
#include "world/effects/rotate.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(Sine, PingPongRisesAndFalls) {
  struct Case {
    // The value folds back every 2 * length: 3 over 2 gives 4 - 3 = 1, and 5.5 wraps to 1.5.
    // Negative time folds the same way, -1 giving 1, and a zero length yields 0 rather than a
    // division by zero.
    float t, length, expected;
  } cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5.5f, 2, 1.5f}, {-1, 2, 1}, {3, 0, 0}};
  for (const auto& c : cases) EXPECT_NEAR(pingPong(c.t, c.length), c.expected, 1e-5f) << c.t << " over " << c.length;
}

TEST(Sine, SwingsBetweenItsBounds) {
  struct Case {
    const char* pins;
    float distanciaY, distanciaX;
    // Each distance is the full travel. With both set to 2, the x range of -1 to 1 moves down by 2
    // / 2 = 1 and becomes -2 to 0.
    float minX, maxX, minY, maxY;  // relative to where it started
  } cases[] = {
      {"defaults: along x, one unit each side", 0, 2, -1, 1, 0, 0},
      {"y only: from two below up to the start", 2, 0, 0, 0, -2, 0},
      {"both: the x swing shifts by half the y distance", 2, 2, -2, 0, -2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pins);
    eng::Runtime runtime;
    eng::GameObject* go = runtime.createObject("plataforma");
    go->transform().setPosition({10, 5, 2});
    auto* s = go->addComponent<Sine>();
    s->DistanciaY = c.distanciaY;
    s->DistanciaX = c.distanciaX;
    s->ativar = true;
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    float lastX = 10, fastest = 0;
    // A distance of 2 at one unit per second takes 4 s there and back, so 8 s reach both ends
    // twice.
    for (int i = 0; i < 60 * 8; ++i) {
      runtime.stepFrames(1, kFrame);
      eng::Vec3 p = go->transform().position();
      EXPECT_FLOAT_EQ(p.z, 2);
      lo[0] = std::min(lo[0], p.x - 10), hi[0] = std::max(hi[0], p.x - 10);
      lo[1] = std::min(lo[1], p.y - 5), hi[1] = std::max(hi[1], p.y - 5);
      // The first frame is left out because the object jumps from its starting place into the
      // swing, which would read as a huge speed.
      if (i > 0) fastest = std::max(fastest, std::fabs(p.x - lastX) / kFrame);
      lastX = p.x;
    }
    EXPECT_FLOAT_EQ(s->xCenter, 10);
    EXPECT_FLOAT_EQ(s->yCenter, 5);
    // One frame moves about 0.017 units, so a turning point between two frames is missed by less
    // than the 0.03 allowed.
    EXPECT_NEAR(lo[0], c.minX, 0.03f);
    EXPECT_NEAR(hi[0], c.maxX, 0.03f);
    EXPECT_NEAR(lo[1], c.minY, 0.03f);
    EXPECT_NEAR(hi[1], c.maxY, 0.03f);
    if (c.distanciaX > 0) {
      EXPECT_NEAR(fastest, 1.0f, 0.01f) << "one unit per second";
    }
  }
}

TEST(Sine, StaysPutUntilSwitchedOn) {
  eng::Runtime runtime;
  eng::GameObject* go = runtime.createObject("plataforma");
  go->transform().setPosition({1, 1, 0});
  go->addComponent<Sine>();
  runtime.stepFrames(90, kFrame);
  EXPECT_EQ(go->transform().position(), (eng::Vec3{1, 1, 0}));
}

TEST(rotate, TurnsEachPhysicsStepAboutTheWorldAxis) {
  struct Case {
    const char* pins;
    bool y, z;
    eng::Vec3 axisTurned;  // the world axis whose angle grows
  } cases[] = {
      {"z by default", false, true, {0, 0, 1}},
      {"z wins over y", true, true, {0, 0, 1}},
      {"y alone", true, false, {0, 1, 0}},
      {"neither: still", false, false, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pins);
    eng::Runtime runtime;
    eng::GameObject* go = runtime.createObject("engrenagem");
    auto* r = go->addComponent<rotate>();
    r->Velocidade = 2;
    r->y = c.y;
    r->z = c.z;
    // Velocidade counts degrees per physics step, not per second: 30 steps of 2 give 60 degrees.
    runtime.stepFrames(30, 0.02f);  // 30 physics steps
    // The probe must be perpendicular to the axis, as a vector along it would not move. A turn
    // about y carries z towards x, hence the different atan2 arguments below.
    const eng::Vec3 probe = c.axisTurned.z != 0 ? eng::Vec3{1, 0, 0} : eng::Vec3{0, 0, 1};
    const eng::Vec3 turned = go->transform().rotation() * probe;
    const float angle = std::atan2(c.axisTurned.z != 0 ? turned.y : turned.x,
                                   c.axisTurned.z != 0 ? turned.x : turned.z) * 180.0f / 3.14159265f;
    EXPECT_NEAR(angle, c.axisTurned == eng::Vec3{} ? 0.0f : 60.0f, 0.5f);
  }
}

TEST(rotate, TurnsATiltedObjectAboutTheWorldAxis) {
  eng::Runtime runtime;
  eng::GameObject* go = runtime.createObject("roda");
  go->transform().setEulerAngles({90, 0, 0});  // tipped over: its own z is the world's -y or +y
  go->addComponent<rotate>()->Velocidade = 90;
  runtime.stepFrames(1, 0.02f);
  // The tilt about x leaves the object's own x on the world x. A quarter turn about the world z
  // takes it to the y axis; about the object's own z it would end on the world z instead.
  const eng::Vec3 x = go->transform().rotation() * eng::Vec3{1, 0, 0};
  EXPECT_NEAR(x.x, 0, 1e-4f);
  EXPECT_NEAR(std::fabs(x.y), 1, 1e-4f) << "its x turned a quarter about the world z";
}

TEST(position, JumpsToThePlayerEveryTwoSecondsWhileThePlayerIsActive) {
  eng::Runtime runtime;
  eng::GameObject* p = runtime.createObject("player");
  auto* player = p->addComponent<PlayerController>();
  player->setEnabled(false);
  p->transform().setPosition({4, 2, 0});
  eng::GameObject* go = runtime.createObject("seguidor");
  auto* f = go->addComponent<position>();
  f->PlayerController = player;
  runtime.stepFrames(1, kFrame);
  EXPECT_EQ(go->transform().position(), (eng::Vec3{4, 2, 0}));

  p->transform().setPosition({8, 3, 0});
  runtime.stepFrames(60, kFrame);
  EXPECT_EQ(go->transform().position(), (eng::Vec3{4, 2, 0})) << "not before two seconds";
  // 122 frames in total, just past two seconds.
  runtime.stepFrames(61, kFrame);
  EXPECT_EQ(go->transform().position(), (eng::Vec3{8, 3, 0}));

  p->setActive(false);
  p->transform().setPosition({20, 3, 0});
  // 125 frames exceed the two-second interval, so a jump falls due in this stretch and has to be
  // skipped. The same wait after reactivation shows that the timer kept going.
  runtime.stepFrames(125, kFrame);
  EXPECT_EQ(go->transform().position(), (eng::Vec3{8, 3, 0})) << "an inactive player is not followed";
  p->setActive(true);
  runtime.stepFrames(125, kFrame);
  EXPECT_EQ(go->transform().position(), (eng::Vec3{20, 3, 0}));
}

TEST(autoDestroy, RemovesItsObjectAfterItsTime) {
  struct Case {
    const char* pins;
    bool startDestroy;
    float seconds;
  } cases[] = {{"autoDestroy, 1 s by default", false, 1.0f},
               {"autoDestroy, 0.5 s", false, 0.5f},
               {"StartDestroy, 0.2 s", true, 0.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pins);
    eng::Runtime runtime;
    eng::Ref<eng::GameObject> go = runtime.createObject("fx");
    if (c.startDestroy) {
      go->addComponent<StartDestroy>();
    } else {
      auto* a = go->addComponent<autoDestroy>();
      // Left untouched in the 1 s case, so that the component's own default is what gets tested.
      if (c.seconds != 1.0f) a->TempoParaDestruir = c.seconds;
    }
    const int frames = static_cast<int>(std::lround(c.seconds * 60));
    // The removal must fall within two frames of the expected one: for 0.5 s, frame 30, the object
    // is alive after 28 and gone after 32.
    runtime.stepFrames(frames - 2, kFrame);
    EXPECT_TRUE(go);
    runtime.stepFrames(4, kFrame);
    EXPECT_FALSE(go);
  }
}

}  // namespace
