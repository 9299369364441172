// Particle systems switched off and on: off stops and clears, on plays again from
// the start when they play on awake.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/particles.h"

namespace render = eng::render;

// Disabling the component and deactivating its object must have the same effect, both in the
// middle of a loop and after a single play has run out.
TEST(Particles, SwitchedOffAndOnRestartsWithoutTheOldParticles) {
  struct Case {
    const char* what;
    bool byObject;  // deactivate the object, else disable the component
    bool loop;
  };
  const Case cases[] = {
      {"component disabled, looping", false, true},
      {"object deactivated, looping", true, true},
      {"component disabled, played out once", false, false},
      {"object deactivated, played out once", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Runtime rt;
    auto* go = rt.createObject("shield fx");
    auto* ps = go->addComponent<render::ParticleSystem>();
    ps->loop = c.loop;
    ps->duration = 0.5f;
    ps->burst = 4;
    ps->emissionRate = 20;
    ps->lifetime = 10;  // nothing dies of age in this test
    ps->startSpeed = 1;
    // 30 frames are 0.5 s. The systems that do not loop get 1 s, twice their duration, so they
    // have stopped emitting by themselves while their particles still live.
    rt.stepFrames(c.loop ? 30 : 60);
    // More than the burst of 4 proves that the steady emission has added particles too.
    ASSERT_GT(ps->particleCount(), 4);
    EXPECT_EQ(ps->isEmitting(), c.loop);

    auto off = [&] { c.byObject ? go->setActive(false) : ps->setEnabled(false); };
    auto on = [&] { c.byObject ? go->setActive(true) : ps->setEnabled(true); };
    // The checks that follow come without a step, so the clearing must happen in the switch
    // itself, not in the next frame.
    off();
    EXPECT_EQ(ps->particleCount(), 0) << "switching off clears";
    EXPECT_FALSE(ps->isPlaying()) << "and stops";
    EXPECT_FALSE(ps->isAlive());
    rt.stepFrames(10);
    EXPECT_EQ(ps->particleCount(), 0);

    on();
    EXPECT_TRUE(ps->isEmitting()) << "restarted";
    // The burst is also released at once, before any step, so the count is exact and the ages are
    // 0.
    EXPECT_EQ(ps->particleCount(), 4) << "only its new burst";
    for (const auto& p : ps->particles()) EXPECT_EQ(p.age, 0.0f);
    rt.stepFrames(15);  // a quarter second: still in its first cycle
    EXPECT_TRUE(ps->isEmitting());
    // The oldest new particle is 0.25 s old by now; 0.3 leaves room for rounding.
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, 0.3f) << "nothing from before";
  }
}

TEST(Particles, OneThatDoesNotPlayOnAwakeStaysStoppedWhenSwitchedOn) {
  eng::Runtime rt;
  auto* ps = rt.createObject("fx")->addComponent<render::ParticleSystem>();
  ps->playOnAwake = false;
  // The component may have begun to play when it was added, before playOnAwake was set to false.
  // Switching it off first gives a stopped start.
  ps->setEnabled(false);
  ps->setEnabled(true);
  EXPECT_FALSE(ps->isPlaying());
  ps->play();
  rt.stepFrames(10);
  EXPECT_GT(ps->particleCount(), 0);
  ps->setEnabled(false);
  ps->setEnabled(true);
  EXPECT_FALSE(ps->isPlaying()) << "played from code, it is not restarted by switching on";
  EXPECT_EQ(ps->particleCount(), 0);
}
