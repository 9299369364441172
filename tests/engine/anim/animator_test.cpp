// Animators: transitions and state queries, exit times, frame events at the right frame
// (also unscaled at time scale 0), property tracks, events starting routines, play.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/anim/sprite_target.h"
#include "engine/assets/asset_file.h"
#include "engine/engine.h"

namespace {

// Points at the running fixture's list, because the behaviours have no other way to reach it. Null
// outside a fixture test, and then notes are dropped.
std::vector<std::string>* gEvents = nullptr;

// The frame number goes in front of the text, so one comparison of lines checks what happened, in
// which order and on which frame.
void note(const std::string& what) {
  if (gEvents) gEvents->push_back(std::to_string(eng::Time::frameCount) + " " + what);
}

// Receives the frame events and carries the fields that tracks write.
class Puppet : public eng::Behaviour {
  ENG_TYPE(Puppet)
  bool dash = false;
  bool hitloop = false;
  // Written from two sides: an event adds to it through `addcombo`, and a property track sets it
  // directly.
  int combo = 0;
  float glow = 0;
  // 1 once the routine has begun, 2 once its wait has ended. It is read directly by the test and
  // therefore not reflected.
  int routineSteps = 0;

  void attStard() { note("attStard"); }
  void addcombo(int n) {
    combo += n;
    note("addcombo " + std::to_string(n));
  }
  void marker(std::string what) { note("marker " + what); }
  // Replaces the controller from inside one of that controller's own events, while the animator is
  // still working through the frame.
  void swap() {
    note("swap");
    auto* a = gameObject().getComponent<eng::Animator>();
    a->setController(eng::AnimatorController::fromJson(R"({"states":[{"name":"other"}]})", "other"));
  }
  // Switches off the object whose animator is firing the event at that moment.
  void hide() {
    note("hide");
    gameObject().setActive(false);
  }
  // The part before `co_await` runs on the frame of the event. The rest follows 0.1 s later, which
  // is 6 frames at 60 per second.
  eng::Routine reatacar() {
    ++routineSteps;
    note("reatacar begins");
    co_await eng::wait(0.1);
    ++routineSteps;
  }
};

// Stands in for the sprite renderer.
class SpriteProbe : public eng::Behaviour, public eng::AnimatedSpriteTarget {
  ENG_TYPE(SpriteProbe)
  std::string sprite;
  // Holds what the animator delivered this step, since `sprite` itself has been overwritten by the
  // time a test can look.
  std::string seenInLateUpdate;
  int calls = 0;
  // Counts each delivery, also of a sprite that was given before, while the note is written only
  // when the name differs from the one held.
  void setAnimatedSprite(const std::string& name) override {
    ++calls;
    if (name != sprite) note("sprite " + name);
    sprite = name;
  }
  // A skin swapping the sprite after animation.
  void lateUpdate() override {
    // The copy has to come before the overwrite, or the probe would record its own "skin" in place
    // of the animated sprite.
    seenInLateUpdate = sprite;
    sprite = "skin";
  }
};

}  // namespace

// Clips refer to fields and methods by these strings, so a name changed here must also change in
// the JSON of the tests. Tracks write the fields and events call the methods.
ENG_REFLECT(Puppet) {
  r.field("dash", &Puppet::dash);
  r.field("hitloop", &Puppet::hitloop);
  r.field("combo", &Puppet::combo);
  r.field("glow", &Puppet::glow);
  r.method("attStard", &Puppet::attStard);
  r.method("addcombo", &Puppet::addcombo);
  r.method("marker", &Puppet::marker);
  r.method("hide", &Puppet::hide);
  r.method("swap", &Puppet::swap);
  r.method("reatacar", &Puppet::reatacar);
}
// The probe has nothing to be found by name; the cast only keeps the unused parameter from raising
// a warning.
ENG_REFLECT(SpriteProbe) { (void)r; }

namespace {

// Each test gets its own runtime and event list. `make` builds the usual object from JSON, `runTo`
// advances time and `take` hands over what was noted since the last call.
struct AnimFixture : testing::Test {
  eng::Runtime rt;
  std::vector<std::string> events;
  eng::GameObject* go = nullptr;
  Puppet* puppet = nullptr;
  eng::Animator* anim = nullptr;

  void SetUp() override {
    gEvents = &events;
    // Controllers loaded by name, such as "hero", are looked up in the data folder beside this
    // source file, whatever the working directory is.
    eng::assetfile::setRoot((std::filesystem::path(__FILE__).parent_path() / "data").string());
  }
  // Members are destroyed in reverse order, so `events` goes before `rt`. Without this reset, a
  // behaviour that noted something while the runtime shuts down would write to a dead vector.
  void TearDown() override { gEvents = nullptr; }

  // An object with a Puppet and an animator running the controller given as JSON.
  eng::Animator* make(const std::string& json, const char* name = "puppet") {
    go = rt.createObject(name);
    // The puppet sits on the animator's own object, which is where events and tracks without a
    // path look for their receiver.
    puppet = go->addComponent<Puppet>();
    anim = go->addComponent<eng::Animator>();
    std::vector<std::string> errors;
    anim->setController(eng::AnimatorController::fromJson(json, name, &errors));
    // The streamed text is evaluated only when the check fails, so `front()` is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return anim;
  }
  // Takes an absolute frame number, not a count of steps, and does nothing if that frame has been
  // reached. With steps of 1/60 s, a clip that starts with the runtime stands at f / 60 seconds.
  void runTo(long long f) {
    while (eng::Time::frameCount < f) rt.step(1.0f / 60.0f);
  }
  // Swapping leaves `events` empty, so a second call returns only the lines noted after the first.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
};

using Lines = std::vector<std::string>;

// A looping 1 s clip with events at 0.25 and 0.75, and one at 0 that fires on entry.
const char* kEventClip = R"({
  "clips": [ { "name": "loop", "length": 1, "loop": true,
               "events": [ { "time": 0, "function": "marker", "arg": "start" },
                           { "time": 0.25, "function": "marker", "arg": "a" },
                           { "time": 0.75, "function": "marker", "arg": "b" } ] } ],
  "states": [ { "name": "s", "clip": "loop" } ] })";

}  // namespace

namespace {
// One row of the transition table: `set` changes parameters on an animator resting in idle, and
// `state` is where a single step must leave it.
struct TransitionCase {
  const char* name;
  std::function<void(eng::Animator&)> set;
  const char* state;
};
}  // namespace

// Uses the "hero" controller from the data folder. A fresh object for each row keeps parameters
// set by one case out of the next.
TEST_F(AnimFixture, ParametersDriveTransitionsAndTheStateQuery) {
  const TransitionCase cases[] = {
      {"nothing set stays idle", [](eng::Animator&) {}, "idle"},
      {"a trigger", [](eng::Animator& a) { a.setTrigger("attack"); }, "attack"},
      {"an int equal to 1", [](eng::Animator& a) { a.setInteger("idAnimation", 1); }, "run"},
      {"an int of 2 is not equal to 1", [](eng::Animator& a) { a.setInteger("idAnimation", 2); }, "idle"},
      {"a bool false and a float below",
       [](eng::Animator& a) {
         // The following case sets `grounded` alone and stays idle, so here it is the negative
         // velocity that completes the pair of conditions.
         a.setBool("grounded", false);
         a.setFloat("velocity", -1);
       },
       "fall"},
      {"all conditions must hold", [](eng::Animator& a) { a.setBool("grounded", false); }, "idle"},
      {"a reset trigger is gone",
       [](eng::Animator& a) {
         // Both calls happen before the step, so the transition to attack never gets to see the
         // trigger.
         a.setTrigger("attack");
         a.resetTrigger("attack");
       },
       "idle"},
      {"the first transition that holds wins",
       [](eng::Animator& a) {
         // The conditions for run and for attack both hold in the same step. The trigger is set
         // second and still wins, so the order of the calls does not decide.
         a.setInteger("idAnimation", 1);
         a.setTrigger("attack");
       },
       "attack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Runtime::current();
    auto* obj = rt.createObject(c.name);
    auto* a = obj->addComponent<eng::Animator>();
    a->controller = "hero";
    a->setController("hero");
    EXPECT_EQ(a->currentStateName(), "idle");
    c.set(*a);
    rt.step(1.0f / 60.0f);
    EXPECT_EQ(a->currentStateName(), c.state);
    EXPECT_TRUE(a->isCurrentState(c.state));
    // Cases that stay in idle are left out because idle has been playing during the step, so its
    // time is no longer 0.
    if (std::string(c.state) != "idle") {
      EXPECT_EQ(a->normalizedTime(), 0.0f);  // entered this frame
    }
    eng::destroy(obj);
  }
}

TEST_F(AnimFixture, TriggerIsConsumedAndExitTimeEndsTheClip) {
  go = rt.createObject("hero");
  puppet = go->addComponent<Puppet>();
  anim = go->addComponent<eng::Animator>();
  anim->setController("hero");
  // Loading the same name again yields the same object, so the two raw pointers can be compared.
  EXPECT_EQ(anim->runtimeController(), eng::AnimatorController::load("hero").get());
  runTo(2);
  // Set between steps 2 and 3, so step 3 is the one that takes the transition. The clip stands at
  // 0 there and first advances on frame 4.
  anim->setTrigger("attack");
  runTo(3);
  EXPECT_EQ(anim->currentStateName(), "attack");
  EXPECT_EQ(anim->currentClipName(), "hero_attack");
  EXPECT_FLOAT_EQ(anim->currentClipLength(), 0.5f);
  EXPECT_FALSE(anim->getBool("attack"));  // consumed by the transition
  // The 0.5 s clip runs frames 4..33 and its exit time 1.0 takes it back to idle at 33.
  runTo(32);
  EXPECT_EQ(anim->currentStateName(), "attack");
  EXPECT_NEAR(anim->normalizedTime(), 29.0f / 30.0f, 1e-5f);
  runTo(33);
  EXPECT_EQ(anim->currentStateName(), "idle");
  // The clip is 1/60 s in on frame 4, so frame 18 is its fifteenth step, at 0.25 s, where
  // `addcombo` is due.
  EXPECT_EQ(take(), (Lines{"4 attStard", "18 addcombo 2"}));
  EXPECT_EQ(puppet->combo, 2);
}

// A looping state's exit time below 1 lets a transition through only when a loop
// passes that fraction.
TEST_F(AnimFixture, ExitTimeOnALoopWaitsForTheNextPass) {
  make(R"({ "parameters": [ { "name": "go", "type": "bool" } ],
            "clips": [ { "name": "idle", "length": 1, "loop": true } ],
            "states": [ { "name": "idle", "clip": "idle",
                          "transitions": [ { "to": "next", "exitTime": 0.5,
                                             "conditions": [ { "param": "go" } ] } ] },
                        { "name": "next" } ] })");
  runTo(40);  // 0.67 of the first loop: the 0.5 mark has gone by
  // The next crossing of the mark is at 1.5 loops, which is frame 90. Frame 89 stands at 1.483, so
  // the state must still be idle there.
  anim->setBool("go", true);
  runTo(89);
  EXPECT_EQ(anim->currentStateName(), "idle");
  runTo(90);  // 1.5
  EXPECT_EQ(anim->currentStateName(), "next");
}

// At 60 frames a loop the times 0.25 and 0.75 fall on frames 15 and 45, and again on 75 and 105.
// The event at 0 fires on entry in frame 1 and then at the wrap in frame 60. Running one frame
// further shows that the last event does not repeat.
TEST_F(AnimFixture, FrameEventsFireOnTheFrameTheyAreReached) {
  make(kEventClip);
  runTo(106);
  EXPECT_EQ(take(), (Lines{"1 marker start", "15 marker a", "45 marker b", "60 marker start", "75 marker a",
                           "105 marker b"}));
}

// At time scale 0 a normal animator stands still; an unscaled one (menus) goes on, with
// its events at the same frames.
TEST_F(AnimFixture, UnscaledAnimatorsRunWhileTimeIsStopped) {
  make(kEventClip, "menu");
  anim->updateMode = eng::Animator::UpdateMode::UnscaledTime;
  auto* frozen = rt.createObject("frozen")->addComponent<eng::Animator>();
  // This puppet writes to the same list, so anything the frozen animator fired would show up as an
  // extra line. Even its event at time 0 must stay away.
  frozen->gameObject().addComponent<Puppet>();
  frozen->setController(eng::AnimatorController::fromJson(kEventClip, "frozen"));
  // Set before the first step, so the scaled animator never gets any time at all.
  eng::Time::timeScale = 0;
  runTo(46);
  EXPECT_EQ(take(), (Lines{"1 marker start", "15 marker a", "45 marker b"}));
  EXPECT_NEAR(anim->normalizedTime(), 46.0f / 60.0f, 1e-4f);
  EXPECT_EQ(frozen->normalizedTime(), 0.0f);
  // `timeScale` is static and not a member of the fixture, so it is put back to normal before the
  // test ends.
  eng::Time::timeScale = 1;
}

TEST_F(AnimFixture, SpeedAndEnabling) {
  make(kEventClip);
  // At double speed each frame moves the clip by 2/60 s. Frame 7 is at 0.233 and frame 8 at 0.267,
  // so the event at 0.25 fires on frame 8.
  anim->speed = 2;
  runTo(8);
  EXPECT_EQ(take(), (Lines{"1 marker start", "8 marker a"}));
  // While disabled, neither time nor events move. The clip resumes from 16/60 and does not catch
  // up on the 22 frames it missed.
  anim->setEnabled(false);
  runTo(30);
  EXPECT_TRUE(take().empty());
  EXPECT_NEAR(anim->normalizedTime(), 16.0f / 60.0f, 1e-4f);  // kept while disabled
  anim->setEnabled(true);
  anim->speed = 1;
  runTo(59);
  EXPECT_EQ(take(), (Lines{"59 marker b"}));  // 0.2667 + 29 / 60 = 0.75
}

TEST_F(AnimFixture, PlayShowsAtOnceAndRestartsOnlyFromATime) {
  make(R"({ "clips": [ { "name": "a", "length": 1, "loop": true,
                         "events": [ { "time": 0, "function": "marker", "arg": "a0" } ] },
                       { "name": "b", "length": 1, "loop": false,
                         "events": [ { "time": 0, "function": "marker", "arg": "b0" },
                                     { "time": 0.5, "function": "marker", "arg": "b half" } ] } ],
            "states": [ { "name": "a", "clip": "a" }, { "name": "b", "clip": "b" } ] })");
  runTo(10);
  // The state changes inside the call, but its event at time 0 waits for the next step and is
  // therefore noted on frame 11.
  anim->play("b");
  EXPECT_EQ(anim->currentStateName(), "b");  // the same step
  EXPECT_EQ(anim->normalizedTime(), 0.0f);
  runTo(20);
  anim->play("b");  // already current: goes on
  runTo(21);
  // Counted from the first `play` at frame 10. A restart at frame 20 would have given 1/60 here.
  EXPECT_NEAR(anim->normalizedTime(), 11.0f / 60.0f, 1e-4f);
  anim->play("b", 0);  // restarts, its time-0 event again
  runTo(22);
  // An event lying exactly on the start time fires, while the one at 0 is skipped because the clip
  // begins past it.
  anim->play("b", 0.5f);
  runTo(23);
  EXPECT_EQ(take(), (Lines{"1 marker a0", "11 marker b0", "22 marker b0", "23 marker b half"}));
  eng::LogCapture capture;
  // The unknown name is asked for twice but logged once, and the state that was playing is kept.
  anim->play("nowhere");
  anim->play("nowhere");
  EXPECT_EQ(capture.count("animator on 'puppet': no state 'nowhere'"), 1);
  EXPECT_EQ(anim->currentStateName(), "b");
}

// One track holds its value from key to key, the other interpolates. Frame 17 is at 0.283 s, just
// before the second `dash` key, and frame 18 lies on it.
TEST_F(AnimFixture, PropertyTracksWriteReflectedFields) {
  make(R"({ "clips": [ { "name": "charge", "length": 1, "loop": false,
                         "tracks": [ { "component": "Puppet", "field": "dash",
                                       "keys": [ { "time": 0, "value": true }, { "time": 0.3, "value": false } ] },
                                     { "component": "Puppet", "field": "glow", "interpolate": true,
                                       "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] } ] } ],
            "states": [ { "name": "charge", "clip": "charge" } ] })");
  runTo(1);
  EXPECT_TRUE(puppet->dash);
  runTo(17);
  EXPECT_TRUE(puppet->dash);
  runTo(18);  // 0.3 s
  EXPECT_FALSE(puppet->dash);
  EXPECT_NEAR(puppet->glow, 0.3f, 1e-4f);
  // A value the game writes between keys stands until the track's value changes.
  puppet->dash = true;
  // The `dash` key in force is still the one from 0.3 s, so the track leaves the field alone,
  // while the interpolated `glow` is written on as its value moves.
  runTo(30);
  EXPECT_TRUE(puppet->dash);
  EXPECT_NEAR(puppet->glow, 0.5f, 1e-4f);
  // At 0.5 the key in force is the false from 0.3 s. Entering the state writes it even though the
  // track's value has not changed, which replaces the true set above.
  anim->play("charge", 0.5f);
  runTo(31);
  EXPECT_FALSE(puppet->dash);  // entering the state writes again
}

// Each of the four tracks has one problem. `make` expects no load errors, so these come to light
// only when the tracks are applied to a real object.
TEST_F(AnimFixture, TrackProblemsAreWarnedOnce) {
  make(R"({ "clips": [ { "name": "c", "length": 1,
                         "tracks": [ { "component": "Puppet", "field": "nothing", "keys": [ { "time": 0, "value": 1 } ] },
                                     { "component": "Puppet", "field": "combo", "keys": [ { "time": 0, "value": "x" } ] },
                                     { "component": "Missing", "field": "f", "keys": [ { "time": 0, "value": 1 } ] },
                                     { "path": "arm", "component": "Puppet", "field": "combo",
                                       "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 2 } ] } ] } ],
            "states": [ { "name": "c", "clip": "c" } ] })");
  eng::LogCapture capture;
  runTo(1);
  // Entering the state again gives every track a second chance to complain, and the counts of 1
  // below show that none does.
  anim->play("c", 0);
  runTo(2);
  EXPECT_EQ(capture.count("track: Puppet has no field 'nothing'"), 1);
  EXPECT_EQ(capture.count("track Puppet.combo: expected an integer"), 1);
  EXPECT_EQ(capture.count("no Missing on 'puppet'"), 1);
  EXPECT_EQ(capture.count("no child 'arm'"), 1);
  // With the child there, the track writes it.
  auto* arm = rt.createObject("arm", go)->addComponent<Puppet>();
  // The clip restarted at frame 1, so it reaches the key at 0.5 s on frame 31. The earlier failure
  // to find "arm" must not keep the track from finding it now.
  runTo(31);
  EXPECT_EQ(arm->combo, 2);
}

// The routine starts at 0.5 s, on frame 30. Both the end of its wait and the event without a
// receiver fall on frame 36.
TEST_F(AnimFixture, EventsStartRoutinesAndMissingReceiversAreErrors) {
  make(R"({ "clips": [ { "name": "c", "length": 1, "loop": false,
                         "events": [ { "time": 0.5, "function": "reatacar" },
                                     { "time": 0.6, "function": "nobodyHome" } ] } ],
            "states": [ { "name": "c", "clip": "c" } ] })");
  eng::LogCapture capture;
  runTo(30);
  EXPECT_EQ(take(), (Lines{"30 reatacar begins"}));
  // Still waiting inside `co_await`, so the animator's object counts one running routine by that
  // name.
  EXPECT_EQ(puppet->routineCount("reatacar"), 1);
  runTo(36);
  EXPECT_EQ(puppet->routineSteps, 2);  // its wait of 0.1 s ran out
  EXPECT_TRUE(capture.contains("message 'nobodyHome' has no receiver on 'puppet'"));
}

// Both events are due at 0.1 s, on frame 6. The first hides the object, so the second must not
// follow in that frame, nor in the four frames after it.
TEST_F(AnimFixture, AnEventThatDeactivatesTheObjectEndsTheFrame) {
  make(R"({ "clips": [ { "name": "c", "length": 1,
                         "events": [ { "time": 0.1, "function": "hide" },
                                     { "time": 0.1, "function": "marker", "arg": "after" } ] } ],
            "states": [ { "name": "c", "clip": "c" } ] })");
  runTo(10);
  EXPECT_EQ(take(), (Lines{"6 hide"}));
  EXPECT_FALSE(go->activeSelf());
}

// An event that replaces the controller ends the frame (the old one is freed: ASan).
TEST_F(AnimFixture, AnEventThatReplacesTheControllerEndsTheFrame) {
  // The second event and the transition's exit time fall due at the same moment as the swap. After
  // it the animator must touch neither, because both belong to the replaced controller.
  make(R"({ "parameters": [ { "name": "t", "type": "trigger" } ],
            "clips": [ { "name": "c", "length": 1,
                         "events": [ { "time": 0.1, "function": "swap" },
                                     { "time": 0.1, "function": "marker", "arg": "after" } ] } ],
            "states": [ { "name": "c", "clip": "c", "transitions": [ { "to": "c", "exitTime": 0.1 } ] } ] })");
  runTo(10);
  EXPECT_EQ(take(), (Lines{"6 swap"}));
  // The new controller's only state is current, so the transition back to "c" was not taken.
  EXPECT_EQ(anim->currentStateName(), "other");
}

// The sprite of each frame reaches the renderer in the animation step, before late
// update, where skins swap it.
TEST_F(AnimFixture, SpriteHook) {
  // Built by hand and not with `make`, as it needs the probe as sprite target and the sprites of
  // the "hero" controller.
  go = rt.createObject("hero");
  auto* probe = go->addComponent<SpriteProbe>();
  anim = go->addComponent<eng::Animator>();
  anim->setController("hero");
  runTo(1);
  EXPECT_EQ(anim->currentSprite, "char_idle_0");
  // By now the probe's own `sprite` reads "skin". Only the value recorded before that overwrite
  // tells whether the animator came first.
  EXPECT_EQ(probe->seenInLateUpdate, "char_idle_0");
  runTo(30);
  EXPECT_EQ(probe->seenInLateUpdate, "char_idle_1");
  runTo(70);
  // Given at every step, so the swap of the step before never stays.
  EXPECT_EQ(probe->seenInLateUpdate, "char_idle_0");
  // One delivery a step for 70 steps, although the sprite itself changes only a few times.
  EXPECT_EQ(probe->calls, 70);
}

// No step is run: mistakes are reported by the setters themselves, at the time of the call.
TEST_F(AnimFixture, ParameterMistakesWarnOnce) {
  make(R"({ "parameters": [ { "name": "flag", "type": "bool" }, { "name": "t", "type": "trigger" } ],
            "states": [ { "name": "s" } ] })");
  eng::LogCapture capture;
  anim->setTrigger("nope");
  anim->setTrigger("nope");
  // The integer is refused and not converted to true, as the unchanged flag shows on the next
  // line.
  anim->setInteger("flag", 3);
  EXPECT_FALSE(anim->getBool("flag"));
  EXPECT_EQ(capture.count("animator on 'puppet': no parameter 'nope'"), 1);
  EXPECT_TRUE(capture.contains("setInteger: parameter 'flag' is a bool, not a int"));
  anim->setTrigger("t");
  // `getBool` also reads a trigger. It stays set here because no transition is there to consume
  // it.
  EXPECT_TRUE(anim->getBool("t"));
  EXPECT_FALSE(anim->hasParameter("nope"));
  EXPECT_TRUE(anim->hasState("s"));
}

TEST_F(AnimFixture, MissingControllerLeavesAnInertAnimator) {
  eng::LogCapture capture;
  go = rt.createObject("x");
  // The object is inactive so that waking waits until the controller's name has been filled in.
  go->setActive(false);
  anim = go->addComponent<eng::Animator>();
  anim->controller = "no_such_controller";
  go->setActive(true);  // awake loads it
  EXPECT_TRUE(capture.contains("animator controller no_such_controller"));
  runTo(3);
  // Without a controller there is no state, and its name is the empty string.
  EXPECT_EQ(anim->currentStateName(), "");
  // These two calls have no result to check; the animator has to take them without a controller.
  anim->setBool("x", true);
  anim->play("y");
}

// A state that picks its clip by a float parameter (thresholds listed out of order).
const char* kBlendPig = R"({
  "parameters": [ { "name": "Blend", "type": "float" } ],
  "clips": [ { "name": "pig_a", "length": 1, "sprites": [ { "time": 0, "sprite": "a0" }, { "time": 0.5, "sprite": "a1" } ] },
             { "name": "pig_b", "length": 1, "sprites": [ { "time": 0, "sprite": "b0" }, { "time": 0.5, "sprite": "b1" } ] },
             { "name": "pig_c", "length": 2, "sprites": [ { "time": 0, "sprite": "c0" }, { "time": 1, "sprite": "c1" } ] } ],
  "states": [ { "name": "idle", "blend": { "param": "Blend",
                "clips": [ { "threshold": 2, "clip": "pig_c" }, { "threshold": 0, "clip": "pig_a" },
                           { "threshold": 1, "clip": "pig_b" } ] } } ] })";

namespace {
// One row of the blend table: the value given to the parameter and the clip it must select.
struct BlendCase {
  float value;
  const char* clip;
};
}  // namespace

// Values outside the thresholds take the end clips: -5 gives pig_a and 9 gives pig_c. Halfway
// between two, 1.5 goes to the lower one, pig_b at 1, while 1.7 is nearer to 2 and gives pig_c.
TEST_F(AnimFixture, ABlendStatePicksTheClipOfTheNearestThreshold) {
  const BlendCase cases[] = {{-5, "pig_a"},  {0, "pig_a"},   {0.4f, "pig_a"}, {0.6f, "pig_b"},
                             {1.5f, "pig_b"}, {1.7f, "pig_c"}, {9, "pig_c"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    make(kBlendPig);
    anim->setFloat("Blend", c.value);
    // The runtime is shared by all rows and its frame count keeps growing, so one step is asked
    // for relative to the present frame.
    runTo(eng::Time::frameCount + 1);
    EXPECT_EQ(anim->currentClipName(), c.clip);
    // The letter that ends a clip's name begins its sprites' names: index 4 of "pig_a" is 'a', as
    // in "a0". This checks that the sprite comes from the chosen clip too.
    EXPECT_EQ(anim->currentSprite[0], c.clip[4]);
    eng::destroy(go);
  }
}

// The parameter moving on mid-state: the other clip goes on from the same fraction.
TEST_F(AnimFixture, ABlendStateFollowsItsParameter) {
  make(kBlendPig);
  runTo(33);  // 0.55 s into pig_a
  EXPECT_EQ(anim->currentSprite, "a1");
  // 2 is the threshold of pig_c, which is twice as long as pig_a. Keeping the seconds in place of
  // the fraction would land at 0.275 of it and show "c0".
  anim->setFloat("Blend", 2);
  runTo(34);
  EXPECT_EQ(anim->currentClipName(), "pig_c");
  EXPECT_FLOAT_EQ(anim->currentClipLength(), 2);
  EXPECT_NEAR(anim->normalizedTime(), 0.55f + 1.0f / 120.0f, 1e-4f);  // 1.1 s into the 2 s clip, then a frame
  EXPECT_EQ(anim->currentSprite, "c1");  // past half of pig_c
  // Changing the clip is not a transition: the state stays the same, which is why its time carries
  // on and does not restart at 0.
  EXPECT_EQ(anim->currentStateName(), "idle");
}

namespace {
// One malformed controller, with a piece of the message it must produce. The piece is searched for
// within the error, so it need not be the whole text.
struct BadControllerCase {
  const char* name;
  const char* json;
  const char* error;
};
}  // namespace

// Runs without the fixture, as no object or clip is played: the table only goes through the
// loader. Most rows break a single rule in an otherwise small controller, so that the message can
// be tied to it.
TEST(AnimatorController, MalformedControllers) {
  const BadControllerCase cases[] = {
      {"not JSON", "{", "ctl: not valid JSON"},
      {"no states", R"({"states": []})", "ctl: no states"},
      {"bad parameter type", R"({"parameters":[{"name":"p","type":"string"}],"states":[{"name":"s"}]})",
       "parameters[0]: type 'string' is not trigger, bool, int or float"},
      {"zero length", R"({"clips":[{"name":"c","length":0}],"states":[{"name":"s","clip":"c"}]})",
       "clips[0]: clip 'c' needs a length above 0"},
      {"event outside the clip",
       R"({"clips":[{"name":"c","length":1,"events":[{"time":2,"function":"f"}]}],"states":[{"name":"s"}]})",
       "clips[0].events[0]: time 2.000000 lies outside the clip"},
      {"unknown clip", R"({"states":[{"name":"s","clip":"zz"}]})", "states[0]: no clip 'zz'"},
      {"unknown target", R"({"parameters":[{"name":"t","type":"trigger"}],
                            "states":[{"name":"s","transitions":[{"to":"zz","conditions":[{"param":"t"}]}]}]})",
       "states[0].transitions[0]: no state 'zz' to go to"},
      {"unknown parameter", R"({"states":[{"name":"s","transitions":[{"to":"s","conditions":[{"param":"q"}]}]}]})",
       "states[0].transitions[0].conditions[0]: no parameter 'q'"},
      {"op that does not fit", R"({"parameters":[{"name":"t","type":"trigger"}],
                                 "states":[{"name":"s","transitions":[{"to":"s","conditions":[{"param":"t","op":"greater","value":1}]}]}]})",
       "op 'greater' does not fit the trigger 't'"},
      {"a transition that would always fire", R"({"states":[{"name":"s","transitions":[{"to":"s"}]}]})",
       "a transition without conditions needs an exit time"},
      {"unknown default", R"({"states":[{"name":"s"}],"defaultState":"q"})",
       "no default state 'q'; the first state is the default"},
      {"an object track on another field",
       R"({"clips":[{"name":"c","length":1,"tracks":[{"component":"GameObject","field":"visible",
           "keys":[{"time":0,"value":true}]}]}],"states":[{"name":"s"}]})",
       "clips[0].tracks[0]: an object track writes \"active\", not 'visible'"},
      {"an enabled flag that is no boolean",
       R"({"clips":[{"name":"c","length":1,"tracks":[{"component":"BoxCollider2D","field":"enabled",
           "keys":[{"time":0,"value":1}]}]}],"states":[{"name":"s"}]})",
       "\"enabled\" takes true or false, not 1"},
      {"a negative index",
       R"({"clips":[{"name":"c","length":1,"tracks":[{"component":"Puppet","field":"combo","index":-1,
           "keys":[{"time":0,"value":1}]}]}],"states":[{"name":"s"}]})",
       "\"index\" must be a whole number from 0"},
      {"a transform field that is none",
       R"({"clips":[{"name":"c","length":1,"tracks":[{"component":"Transform","field":"scale",
           "keys":[{"time":0,"value":[1,1]}]}]}],"states":[{"name":"s"}]})",
       "a transform track writes localPosition, position, localScale, localEulerAngles or eulerAngles, not 'scale'"},
      {"angles of two numbers",
       R"({"clips":[{"name":"c","length":1,"tracks":[{"component":"Transform","field":"eulerAngles",
           "keys":[{"time":0,"value":[1,1]}]}]}],"states":[{"name":"s"}]})",
       "'eulerAngles' takes one number (about z) or three, not [1,1]"},
      {"a position of text",
       R"({"clips":[{"name":"c","length":1,"tracks":[{"component":"Transform","field":"position",
           "keys":[{"time":0,"value":"up"}]}]}],"states":[{"name":"s"}]})",
       "a transform track takes numbers, not \"up\""},
      {"interpolated keys of different lengths",
       R"({"clips":[{"name":"c","length":1,"tracks":[{"component":"Puppet","field":"glow","interpolate":true,
           "keys":[{"time":0,"value":[1,1]},{"time":1,"value":[1,1,1]}]}]}],"states":[{"name":"s"}]})",
       "the keys of an interpolated track must hold as many numbers as each other"},
      {"interpolated text",
       R"({"clips":[{"name":"c","length":1,"tracks":[{"component":"Puppet","field":"glow","interpolate":true,
           "keys":[{"time":0,"value":"x"}]}]}],"states":[{"name":"s"}]})",
       "an interpolated track takes numbers or lists of numbers, not \"x\""},
      {"a blend by an int",
       R"({"parameters":[{"name":"i","type":"int"}],"clips":[{"name":"c","length":1}],
           "states":[{"name":"s","blend":{"param":"i","clips":[{"threshold":0,"clip":"c"}]}}]})",
       "states[0].blend: 'i' is a int, not a float"},
      {"a blend of an unknown clip",
       R"({"parameters":[{"name":"f","type":"float"}],
           "states":[{"name":"s","blend":{"param":"f","clips":[{"threshold":0,"clip":"zz"}]}}]})",
       "states[0].blend.clips[0]: no clip 'zz'"},
  };
  eng::Runtime rt;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each row, so a message logged by an earlier row cannot satisfy the check
    // of a later one.
    eng::LogCapture capture;
    std::vector<std::string> errors;
    auto ctl = eng::AnimatorController::fromJson(c.json, "ctl", &errors);
    // Stops the test on an empty list, since the next line reads its first element.
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared, so a row's expected message has to be the one the loader
    // reports first.
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    // The same message must reach the log too, for callers that pass no list of errors.
    EXPECT_TRUE(capture.contains(c.error));
  }
}
