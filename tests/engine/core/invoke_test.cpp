/*
 * Checks calls delayed by method name: when they fire, how they are cancelled, and that they
 * follow scaled time. Caller counts its pings, and the count carries on through a test, so later
 * expectations include earlier calls.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {
class Caller : public eng::Behaviour {
  ENG_TYPE(Caller)
  int pings = 0;
  void ping() { ++pings; }
};
}  // namespace

ENG_REFLECT(Caller) { r.method("ping", &Caller::ping); }

TEST(DelayedCalls, InvokeCancelAndRepeat) {
  eng::Runtime rt;
  auto* c = rt.createObject("c")->addComponent<Caller>();
  c->invoke("ping", 0.5f);
  c->invoke("ping", 0.5f);
  EXPECT_TRUE(c->isInvoking("ping"));
  // Half a second is 30 frames, so 29 frames are too few and 31 are enough, whatever the rounding.
  rt.stepFrames(29);
  EXPECT_EQ(c->pings, 0);
  rt.stepFrames(2);
  EXPECT_EQ(c->pings, 2) << "two pending calls of one name both stay";
  EXPECT_FALSE(c->isInvoking("ping"));

  c->cancelInvoke("ping");  // nothing pending: a no-op
  c->invoke("ping", 0.5f);
  c->cancelInvoke("ping");
  rt.stepFrames(60);
  EXPECT_EQ(c->pings, 2);

  c->invokeRepeating("ping", 0.1f, 0.25f);
  rt.stepFrames(60);  // at 0.1, 0.35, 0.6, 0.85
  // Four repeats on top of the earlier 2. The next would come at 1.1 s, after the cancel.
  EXPECT_EQ(c->pings, 6);
  c->cancelInvoke();
  rt.stepFrames(60);
  EXPECT_EQ(c->pings, 6);
}

TEST(DelayedCalls, ScaledTimeAndUnknownMethods) {
  eng::Runtime rt;
  auto* c = rt.createObject("c")->addComponent<Caller>();
  eng::Time::timeScale = 0.0f;
  c->invoke("ping", 0.1f);
  rt.stepFrames(60);
  EXPECT_EQ(c->pings, 0);
  eng::Time::timeScale = 1.0f;
  eng::LogCapture log;
  // The unknown name is logged and does not stop the pending ping, whose 0.1 s only begin to pass
  // at scale 1.
  c->invoke("nothing", 0.0f);
  rt.stepFrames(10);
  EXPECT_EQ(c->pings, 1);
  EXPECT_TRUE(log.contains("nothing"));
}
