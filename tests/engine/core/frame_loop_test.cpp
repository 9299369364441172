/*
 * Checks the order of work within a frame and how game time, real time and fixed steps advance.
 * Components, a system, routines and a delayed call all write to one shared journal, whose content
 * is then compared with the expected sequence. Because the journal is shared, it has to be cleared
 * after set-up and before the frame under test.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/test_components.h"

using testing_support::journal;
using testing_support::LifeRecorder;

namespace {

// Writes the phases the frame loop hands to systems into the journal.
class PhaseSystem : public eng::System {
 public:
  void input() override { journal().push_back("input"); }
  void fixedStep(float) override { journal().push_back("physics"); }
  void animate() override { journal().push_back("animate"); }
  void endOfFrame() override { journal().push_back("endOfFrame"); }
  void render() override { journal().push_back("render"); }
};

// Both routines wait before they write, so starting one records nothing and each entry marks a
// resumption. They loop without an end of their own.
class RoutineRecorder : public eng::Behaviour {
  ENG_TYPE(RoutineRecorder)
  eng::Routine frames() {
    for (;;) {
      co_await eng::nextFrame();
      journal().push_back("routine");
    }
  }
  eng::Routine fixedSteps() {
    for (;;) {
      co_await eng::nextFixedStep();
      journal().push_back("fixedRoutine");
    }
  }
  void ping() { journal().push_back("invoke"); }
};

}  // namespace

// startRoutine and invoke look methods up by these names, so each string must match the one used
// in the test.
ENG_REFLECT(RoutineRecorder) {
  r.method("frames", &RoutineRecorder::frames);
  r.method("fixedSteps", &RoutineRecorder::fixedSteps);
  r.method("ping", &RoutineRecorder::ping);
}

TEST(FrameLoop, OneFrameRunsItsPhasesInOrder) {
  eng::Runtime rt;
  rt.system<PhaseSystem>();
  auto* go = rt.createObject("a");
  auto* rec = go->addComponent<LifeRecorder>();
  rec->label = "a";
  auto* rr = go->addComponent<RoutineRecorder>();
  rr->startRoutine("frames");
  rr->startRoutine("fixedSteps");
  auto* doomed = rt.createObject("doomed")->addComponent<LifeRecorder>();
  doomed->label = "d";
  journal().clear();

  // 0.02 s makes exactly one fixed step in this frame.
  rr->invoke("ping", 0);
  rt.destroy(&doomed->gameObject());
  rt.step(0.02f);
  // "d" was asked to go before its first start, so it never starts.
  const std::vector<std::string> expected = {
      "input",   "a.start", "a.fixed", "physics",   "fixedRoutine", "a.update",   "routine",
      "invoke",  "animate", "a.late",  "d.disable", "d.destroy",    "endOfFrame", "render"};
  // Comparing the whole journal also catches extra entries, such as a second fixed step or a start
  // of "d".
  EXPECT_EQ(journal(), expected);
}

TEST(FrameLoop, FixedStepsFollowScaledTime) {
  struct Case {
    const char* what;
    float timeScale;
    int frames;
    int expectedSteps;
  };
  // Sixty frames make one second. With a fixed step of 0.02 s that gives 50 steps, or 25 at half
  // speed, while update still runs once per frame even at scale 0.
  const Case cases[] = {
      {"1/60 s frames give 50 steps a second", 1.0f, 60, 50},
      {"half speed gives half the steps", 0.5f, 60, 25},
      {"time scale 0 gives none", 0.0f, 60, 0},
  };
  for (const auto& c : cases) {
    eng::Runtime rt;
    auto* rec = rt.createObject("a")->addComponent<LifeRecorder>();
    eng::Time::timeScale = c.timeScale;
    rt.stepFrames(c.frames);
    EXPECT_EQ(rec->fixedUpdates, c.expectedSteps) << c.what;
    EXPECT_EQ(rec->updates, c.frames) << c.what;
  }
}

TEST(FrameLoop, TimeAdvancesScaledAndUnscaled) {
  eng::Runtime rt;
  eng::Time::timeScale = 0.0f;
  rt.stepFrames(30);
  EXPECT_FLOAT_EQ(eng::Time::time, 0.0f);
  EXPECT_NEAR(eng::Time::realtimeSinceStartup, 0.5f, 1e-5);
  EXPECT_EQ(eng::Time::frameCount, 30);
  eng::Time::timeScale = 1.0f;
  rt.stepFrames(30);
  // Only the second half second counts as game time, since the first 30 frames ran at scale 0.
  EXPECT_NEAR(eng::Time::time, 0.5f, 1e-5);
  EXPECT_NEAR(eng::Time::deltaTime, 1.0f / 60.0f, 1e-7);
}
