/*
 * Checks when a behaviour's coroutine routines run, wait, stop and end. Stepper's coroutines bump
 * public counters, and its reflection block gives most of them a name that startRoutine can look
 * up. Each test builds a new Fixture, starts routines, moves the runtime on by whole frames and
 * reads the counters. Code before the first wait runs inside startRoutine itself, so some counters
 * are read before a single frame has passed.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

class Stepper : public eng::Behaviour {
  ENG_TYPE(Stepper)
  int steps = 0;
  int realSteps = 0;
  bool ready = false;
  int checks = 0;
  int childDone = 0;
  bool stopSelfInStep = false;
  int afterStop = 0;

  eng::Routine count() {
    ++steps;
    co_await eng::wait(1.0);
    ++steps;
    co_await eng::wait(1.0);
    ++steps;
  }
  eng::Routine realtime() {
    ++realSteps;
    co_await eng::waitRealtime(1.0);
    ++realSteps;
  }
  eng::Routine untilReady() {
    co_await eng::waitUntil([this] {
      ++checks;
      return ready;
    });
    ++steps;
  }
  eng::Routine zeroWait() {
    ++steps;
    co_await eng::wait(0);
    ++steps;
  }
  eng::Routine stopper() {
    ++steps;
    // The stop takes hold at the next wait, so afterStop still becomes 1 while the second ++steps
    // is never reached.
    if (stopSelfInStep) stopRoutine("stopper");
    ++afterStop;  // the current step finishes
    co_await eng::wait(0.1);
    ++steps;
  }
  eng::Routine child() {
    co_await eng::wait(0.5);
    ++childDone;
  }
  eng::Routine parent() {
    co_await child();
    ++steps;
  }
  eng::Routine withArg(int n) {
    steps += n;
    // Makes this a coroutine although it never waits; it ends within its first step.
    co_return;
  }
};

}  // namespace

// child is not registered because parent awaits it by a direct call, not by name.
ENG_REFLECT(Stepper) {
  r.method("count", &Stepper::count);
  r.method("realtime", &Stepper::realtime);
  r.method("untilReady", &Stepper::untilReady);
  r.method("zeroWait", &Stepper::zeroWait);
  r.method("stopper", &Stepper::stopper);
  r.method("parent", &Stepper::parent);
  r.method("withArg", &Stepper::withArg);
}

namespace {
struct Fixture {
  // Must stay first: go and s are initialised from it, in order of declaration.
  eng::Runtime rt;
  eng::GameObject* go = rt.createObject("s");
  Stepper* s = go->addComponent<Stepper>();
  // Counts 60 frames to the second and rounds, so 0.45 gives 27 frames and 1.05 gives 63.
  void seconds(double t) { rt.stepFrames(static_cast<int>(t * 60 + 0.5)); }
};
}  // namespace

TEST(Routines, FirstStepRunsInsideTheStartCall) {
  Fixture f;
  EXPECT_TRUE(f.s->startRoutine("count"));
  EXPECT_EQ(f.s->steps, 1);
  f.seconds(1.0);
  EXPECT_EQ(f.s->steps, 2);
  f.seconds(1.05);
  EXPECT_EQ(f.s->steps, 3);
  EXPECT_EQ(f.s->routineCount(), 0) << "ended routines are gone";
}

TEST(Routines, TwoCopiesOfOneNameRunIndependentlyAndStopTogether) {
  Fixture f;
  f.s->startRoutine("count");
  f.seconds(0.5);
  f.s->startRoutine("count");
  EXPECT_EQ(f.s->routineCount("count"), 2);
  // At 1.05 s the first copy is past its wait while the second is only 0.55 s into its own: 2 + 1
  // = 3.
  f.seconds(0.55);
  EXPECT_EQ(f.s->steps, 3) << "the first copy took its second step";
  f.s->stopRoutine("count");
  f.seconds(3);
  EXPECT_EQ(f.s->steps, 3);
}

TEST(Routines, StopByNameFromInsideLetsTheStepFinish) {
  Fixture f;
  f.s->stopSelfInStep = true;
  f.s->startRoutine("stopper");
  EXPECT_EQ(f.s->afterStop, 1);
  f.seconds(1);
  EXPECT_EQ(f.s->steps, 1);
}

TEST(Routines, DieWithDeactivationButNotWithDisable) {
  Fixture f;
  f.s->startRoutine("count");
  f.s->setEnabled(false);
  f.seconds(1.05);
  EXPECT_EQ(f.s->steps, 2) << "a disabled behaviour's routines go on";
  f.go->setActive(false);
  f.go->setActive(true);
  // Long enough for the third step, had reactivation revived the routine.
  f.seconds(2);
  EXPECT_EQ(f.s->steps, 2);
  EXPECT_EQ(f.s->routineCount(), 0);
}

TEST(Routines, StartingOnAnInactiveObjectLogsAndDoesNothing) {
  Fixture f;
  f.go->setActive(false);
  eng::LogCapture log;
  EXPECT_FALSE(f.s->startRoutine("count"));
  EXPECT_EQ(f.s->steps, 0);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
  EXPECT_FALSE(f.s->startRoutine("noSuchRoutine"));
}

TEST(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealtimeWaitsGoOn) {
  Fixture f;
  f.s->startRoutine("count");
  f.s->startRoutine("realtime");
  eng::Time::timeScale = 0.0f;
  f.seconds(1.1);
  EXPECT_EQ(f.s->steps, 1);
  EXPECT_EQ(f.s->realSteps, 2);
}

TEST(Routines, ScaledWaitsStretchWithTheTimeScale) {
  Fixture f;
  eng::Time::timeScale = 0.2f;
  f.s->startRoutine("count");
  // 4.9 s at scale 0.2 is 0.98 scaled seconds, just short of the wait; 0.2 s more makes 1.02.
  f.seconds(4.9);
  EXPECT_EQ(f.s->steps, 1);
  f.seconds(0.2);
  EXPECT_EQ(f.s->steps, 2);
}

TEST(Routines, WaitUntilIsFirstTestedOnTheNextFrame) {
  Fixture f;
  // True before the start, so zero checks prove that the start call does not test the condition.
  f.s->ready = true;
  f.s->startRoutine("untilReady");
  EXPECT_EQ(f.s->checks, 0);
  EXPECT_EQ(f.s->steps, 0);
  f.rt.step(1.0f / 60);
  EXPECT_EQ(f.s->checks, 1);
  EXPECT_EQ(f.s->steps, 1);
}

TEST(Routines, AZeroWaitStillYieldsOneFrame) {
  Fixture f;
  f.s->startRoutine("zeroWait");
  EXPECT_EQ(f.s->steps, 1);
  f.rt.step(1.0f / 60);
  EXPECT_EQ(f.s->steps, 2);
}

TEST(Routines, AwaitingAnotherRoutineWaitsForItsEnd) {
  Fixture f;
  f.s->startRoutine("parent");
  f.seconds(0.45);
  EXPECT_EQ(f.s->childDone, 0);
  f.seconds(0.1);
  EXPECT_EQ(f.s->childDone, 1);
  EXPECT_EQ(f.s->steps, 1);
}

TEST(Routines, TakeArgumentsWhenStarted) {
  Fixture f;
  f.s->startRoutine(f.s->withArg(5), "withArg");
  EXPECT_EQ(f.s->steps, 5);
  // The std::any holds an int, the parameter type of withArg; 5 + 3 = 8.
  f.s->startRoutine("withArg", std::any(3));
  EXPECT_EQ(f.s->steps, 8);
}

TEST(Routines, RemovalEndsThemWithoutDangling) {
  Fixture f;
  f.s->startRoutine("count");
  f.rt.destroy(f.go);
  f.seconds(3);  // ASan would flag a resumed frame of a freed behaviour
  EXPECT_EQ(f.rt.find("s"), nullptr);
}
