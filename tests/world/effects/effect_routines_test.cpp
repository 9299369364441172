/*
 * Checks effects driven by timers and routines: a texture cycle, a watcher that removes or re-arms
 * finished particles, a lightning storm and bubbles that reappear at the player. Each test steps
 * simulated time in small fixed frames and reads the result from scene objects, materials, lights
 * and the log. Objects that need their fields filled are kept inactive during setup and activated
 * afterwards, so the components wake with complete data. Tests with random timing seed the source
 * after creating the runtime, as a new runtime would replace the seed. Time limits carry a
 * tolerance because events can only land on whole frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "player/PlayerController.h"
#include "world/effects/Wateranim.h"
#include "world/effects/bolhasMar.h"
#include "world/effects/reativaParticulas.h"
#include "world/effects/relampago.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(Wateranim, ShowsFrameZeroAtStartThenCyclesEveryFrameTime) {
  eng::Runtime runtime;
  eng::GameObject* go = runtime.createObject("water");
  auto* proj = go->addComponent<eng::render::Projector>();
  auto* w = go->addComponent<Wateranim>();
  w->frames = {"water/0", "water/1", "water/2", "water/3"};
  // The tiny first step runs the start without using up a frame time, so water/0 is still showing.
  runtime.stepFrames(1, 0.001f);
  EXPECT_EQ(w->projector.get(), proj);
  EXPECT_EQ(proj->material.getTexture("_ShadowTex"), "water/0");
  // frameIndex names the frame to show next, not the one on display.
  EXPECT_EQ(w->frameIndex, 1);
  // Steps of 1/30 s match the default fps. Five of them pass the end of the four-frame list and
  // cover the wrap from water/3 to water/0.
  for (const char* expected : {"water/1", "water/2", "water/3", "water/0", "water/1"}) {
    runtime.stepFrames(1, 1.0f / 30.0f);
    EXPECT_EQ(proj->material.getTexture("_ShadowTex"), expected);
  }
}

TEST(Wateranim, BadSceneDataIsReportedNotFatal) {
  struct Case {
    const char* pins;
    std::vector<std::string> frames;
    float fps;
    // Starting index for the case: with three frames, 7 wraps to 7 % 3 = 1, which is "b".
    int frameIndex;
    const char* shown;  // right after start
    const char* warning;
  } cases[] = {
      {"no frames: nothing shown", {}, 30, 0, "", "has no frames"},
      {"fps 0: the first frame stays", {"a", "b"}, 0, 0, "a", "fps 0"},
      {"an index out of range wraps", {"a", "b", "c"}, 1000, 7, "b", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pins);
    eng::LogCapture log;
    eng::Runtime runtime;
    eng::GameObject* go = runtime.createObject("water");
    auto* proj = go->addComponent<eng::render::Projector>();
    auto* w = go->addComponent<Wateranim>();
    w->frames = c.frames;
    w->fps = c.fps;
    w->frameIndex = c.frameIndex;
    // 0.0001 s is shorter than the 0.001 s frame time at 1000 fps, so even the fastest case still
    // shows its first frame.
    runtime.stepFrames(1, 0.0001f);
    EXPECT_EQ(proj->material.getTexture("_ShadowTex"), c.shown);
    runtime.stepFrames(60, kFrame);
    if (c.warning) {
      EXPECT_EQ(proj->material.getTexture("_ShadowTex"), c.shown) << "nothing repeats";
      // Exactly one report after a whole second shows that the warning is not repeated each frame.
      EXPECT_EQ(log.count(c.warning), 1);
    } else {
      // An index that can be wrapped is accepted silently.
      EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
    }
  }
}

// A one-shot effect that shows particles for about 0.8 s, with a second one below it.
struct ParticleFixture : testing::Test {
  eng::Runtime runtime;
  eng::GameObject* effect = runtime.createObject("explosao");
  eng::GameObject* sparks = runtime.createObject("faiscas", effect);
  eng::GameObject* watcher = runtime.createObject("watcher");

  // The parent emits for 0.5 s and its last particle lives 0.3 s, so it is finished by 0.8 s. The
  // child's longer duration moves its own end to about 1.4 + 0.3 = 1.7 s.
  ParticleFixture() {
    for (eng::GameObject* go : {effect, sparks}) {
      auto* ps = go->addComponent<eng::render::ParticleSystem>();
      ps->loop = false;
      ps->duration = 0.5f;
      ps->lifetime = 0.3f;
      ps->emissionRate = 20;
    }
    // The child outlives its parent: the effect is alive while either is.
    sparks->getComponent<eng::render::ParticleSystem>()->duration = 1.4f;
    watcher->setActive(false);  // set up first, as scene data is, then enabled
  }
  // Adds the watcher component while its object is inactive and activates it last, so the watch
  // begins with these settings. A reativeIN of 0 means the effect is not re-armed.
  reativaParticulas* watch(bool onlyDeactivate, float reativeIN) {
    auto* r = watcher->addComponent<reativaParticulas>();
    r->Obj = effect;
    r->OnlyDeactivate = onlyDeactivate;
    r->reativeIN = reativeIN;
    watcher->setActive(true);
    return r;
  }
  // Adding 0.5 before the cast rounds to the nearest frame; plain truncation could lose one when
  // the float product falls just below a whole number.
  void seconds(float s) { runtime.stepFrames(static_cast<int>(s * 60 + 0.5f), kFrame); }
};

TEST_F(ParticleFixture, RemovesTheEffectOnceNothingBelowItIsAlive) {
  watch(false, 0);
  // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle.
  eng::Ref<eng::GameObject> ref = effect;
  // At 1.45 s the parent is long finished, so only the child can be keeping the effect.
  seconds(1.45f);
  EXPECT_TRUE(ref) << "the child still shows particles";
  seconds(0.6f);  // the check at 2.0 s finds it finished
  EXPECT_FALSE(ref);
}

TEST_F(ParticleFixture, OnlyDeactivateWithoutReArmSwitchesOffOnceForGood) {
  auto* r = watch(true, 0);
  seconds(2.05f);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(r->routineCount(), 0);
  effect->setActive(true);  // someone else shows it again: the watcher has ended
  // Five seconds is well past the end of the replayed particles, so a watch still running would
  // have switched the effect off again.
  seconds(5);
  EXPECT_TRUE(effect->activeSelf());
}

TEST_F(ParticleFixture, ReArmsAfterItsDelayPlaysItsStateAndWatchesAgain) {
  auto* anim = watcher->addComponent<eng::Animator>();
  anim->setController(
      eng::AnimatorController::fromJson(R"({"states":[{"name":"idle"},{"name":"splash"}]})", "cachoeira"));
  auto* r = watch(true, 1.0f);
  r->fx = anim;
  r->fxname = "splash";
  seconds(2.05f);
  EXPECT_FALSE(effect->activeSelf());
  // 2.95 s in total, just short of the 1 s delay counted from the switch-off at 2.0 s.
  seconds(0.9f);
  EXPECT_FALSE(effect->activeSelf());
  seconds(0.15f);  // 3.1 s: re-armed at 3.0 s, playing again
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_TRUE(effect->getComponent<eng::render::ParticleSystem>()->isAlive(true));
  EXPECT_TRUE(anim->isCurrentState("splash"));
  // Ends at 5.1 s. The replay began at 3.0 s and its child is finished by about 4.7 s, which
  // leaves time for the next check.
  seconds(2.0f);  // finished again and switched off by the renewed check
  EXPECT_FALSE(effect->activeSelf());
}

TEST(relampago, StormPatternLightAndAfterglow) {
  eng::LogCapture log;
  eng::Runtime runtime;  // a new runtime reseeds the random source
  eng::Random::setSeed(7);
  eng::GameObject* storm = runtime.createObject("storm");
  storm->setActive(false);
  auto* light = storm->addComponent<eng::render::Light>();
  auto* r = storm->addComponent<relampago>();
  std::array<eng::GameObject*, 4> o{};
  for (size_t i = 0; i < 4; ++i) {
    o[i] = runtime.createObject("raio" + std::to_string(i));
    r->obj[i] = o[i];
  }
  r->luzfundo = light;
  // Starts opposite to what the flash needs, as obj[2] and obj[3] do by being active, so the
  // checks below prove that the storm switched them.
  o[1]->setActive(false);
  storm->setActive(true);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);

  // Quiet for 20 to 29 whole seconds; the storm itself lasts under 2.6 s.
  float t = 0;
  // The flash raises the light to 3, so passing 2 marks its start. The 31 s cap turns a storm that
  // never comes into a failed check instead of an endless loop.
  while (light->intensity < 2 && t < 31) {
    runtime.stepFrames(1, kFrame);
    t += kFrame;
  }
  EXPECT_GE(t, 20.0f - kFrame);
  EXPECT_LE(t, 29.0f + kFrame);
  EXPECT_TRUE(o[1]->activeSelf());
  EXPECT_FALSE(o[2]->activeSelf());
  EXPECT_FALSE(o[3]->activeSelf());
  float peak = 0;
  // Three seconds cover the rest of the storm but cannot reach the next one, which is at least 20
  // s away. One afterglow line is therefore expected.
  for (int i = 0; i < 60 * 3; ++i) {
    runtime.stepFrames(1, kFrame);
    peak = std::max(peak, light->intensity);
  }
  EXPECT_FLOAT_EQ(peak, 3.0f);
  EXPECT_FLOAT_EQ(light->intensity, 1.0f);
  EXPECT_TRUE(o[0]->activeSelf());
  EXPECT_FALSE(o[1]->activeSelf());
  EXPECT_NE(o[2]->activeSelf(), o[3]->activeSelf()) << "exactly one afterglow";
  EXPECT_EQ(log.count("relampago: afterglow"), 1);

  // Switched off mid-storm and on again: a fresh quiet spell first.
  storm->setActive(false);
  storm->setActive(true);
  // Reactivation must leave one routine running, not a second beside the first.
  EXPECT_EQ(r->routineCount("raio"), 1);
  // 19 s is below the shortest quiet spell of 20 s, so the light must not have flashed.
  runtime.stepFrames(60 * 19, kFrame);
  EXPECT_FLOAT_EQ(light->intensity, 1.0f);
}

// One storm seen frame by frame: the four objects and the light, each time they change.
struct StormState {
  bool o0, o1, o2, o3;
  float light;
  // Exact float comparison works here because the light takes set values such as 1 and 3 and does
  // not fade between them.
  bool operator==(const StormState&) const = default;
};

TEST(relampago, EveryStepShowsItsObjectsAndLightAndTheAfterglowFollowsTheDraw) {
  eng::LogCapture log;
  eng::Runtime runtime;  // a new runtime reseeds the random source
  eng::Random::setSeed(11);
  eng::GameObject* storm = runtime.createObject("storm");
  storm->setActive(false);
  auto* light = storm->addComponent<eng::render::Light>();
  auto* r = storm->addComponent<relampago>();
  std::array<eng::GameObject*, 4> o{};
  for (size_t i = 0; i < 4; ++i) r->obj[i] = o[i] = runtime.createObject("raio" + std::to_string(i));
  r->luzfundo = light;
  light->intensity = 1;
  storm->setActive(true);

  auto now = [&] {
    return StormState{o[0]->activeSelf(), o[1]->activeSelf(), o[2]->activeSelf(), o[3]->activeSelf(), light->intensity};
  };
  // Each change, the frame it came at and the afterglow draws logged so far.
  struct Change {
    // Despite their names, first holds the look and second the frame number at which it appeared.
    StormState first;
    int second;
    int drawnOnes, drawnTwos;
  };
  // Entry 0 is the state before any storm, so the first storm occupies entries 1 to 6.
  std::vector<Change> changes{{now(), 0, 0, 0}};
  for (int f = 1; f <= 60 * 150; ++f) {
    runtime.stepFrames(1, kFrame);
    if (!(now() == changes.back().first))
      changes.push_back({now(), f, log.count("relampago: afterglow 1"), log.count("relampago: afterglow 2")});
  }
  // Step 4 repeats step 3's look, so a storm shows six changes.
  const StormState looks[] = {
      {true, true, false, false, 3},   // 2: the flash
      {false, true, false, false, 3},  // 3 and 4
      {true, false, false, false, 1},  // 5
      {false, true, false, false, 3},  // 6
      {true, false, false, false, 1},  // 7
  };
  // Shortest and longest stay of each look, in seconds.
  const float stays[][2] = {{0.05f, 0.1f}, {0.15f, 0.3f}, {0.1f, 0.2f}, {1, 1}, {1, 1}};
  int storms = 0, glows[3] = {0, 0, 0};
  // Takes six changes per storm; the bound on i + 5 drops a storm cut off by the end of the run.
  for (size_t i = 1; i + 5 < changes.size(); i += 6) {
    SCOPED_TRACE(storms);
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(changes[i + k].first, looks[k]) << "step look " << k;
      // A look lasts until the next change, so the frame difference is its stay: 6 frames give 0.1
      // s. The checks allow 1.5 frames of slack at both ends.
      const float stay = static_cast<float>(changes[i + k + 1].second - changes[i + k].second) * kFrame;
      EXPECT_GE(stay, stays[k][0] - 1.5f * kFrame) << "step look " << k;
      EXPECT_LE(stay, stays[k][1] + 1.5f * kFrame) << "step look " << k;
    }
    const StormState& after = changes[i + 5].first;
    EXPECT_NE(after.o2, after.o3) << "one afterglow";
    // Slot 1 counts storms ending with obj[2], slot 2 those ending with obj[3]; slot 0 stays
    // unused. The log counts are running totals too, so a draw that showed the wrong object would
    // break the match at that storm.
    ++glows[after.o2 ? 1 : 2];
    EXPECT_EQ(changes[i + 5].drawnOnes, glows[1]) << "a draw of 1 shows obj[2]";
    EXPECT_EQ(changes[i + 5].drawnTwos, glows[2]) << "a draw of 2 shows obj[3]";
    ++storms;
  }
  // The longest cycle is 29 s of quiet plus 2.6 s of storm, so 150 s hold at least four.
  EXPECT_GE(storms, 4);
  EXPECT_GT(glows[1], 0);
  EXPECT_GT(glows[2], 0);
}

TEST(bolhasMar, ShowsTheBubblesAtThePlayerForFourToSevenSecondsThenRestarts) {
  eng::Runtime runtime;  // a new runtime reseeds the random source
  eng::Random::setSeed(3);
  eng::GameObject* p = runtime.createObject("player");
  auto* player = p->addComponent<PlayerController>();
  player->setEnabled(false);
  p->transform().setPosition({5, 2, 0});
  eng::GameObject* bubbles = runtime.createObject("bolhas");
  bubbles->transform().setPosition({0, 0, 4});
  bubbles->setActive(false);
  eng::GameObject* host = runtime.createObject("mar");
  host->setActive(false);
  auto* b = host->addComponent<bolhasMar>();
  b->Objeto = bubbles;
  host->setActive(true);
  runtime.stepFrames(1, kFrame);
  // The component found the player itself; the test set only Objeto.
  EXPECT_EQ(b->PlayerController.get(), player);
  EXPECT_TRUE(bubbles->activeSelf());
  EXPECT_EQ(bubbles->transform().position(), (eng::Vec3{5, 2, 4})) << "its own z kept";

  p->transform().setPosition({9, 3, 0});
  int restarts = 0;
  // Counting starts one frame after the bubbles appeared, so the first spell measures a frame
  // short, within the tolerance of two.
  int since = 0;
  std::set<int> spells;  // whole seconds
  for (int i = 0; i < 60 * 150; ++i) {
    runtime.stepFrames(1, kFrame);
    ++since;
    // The player now stands at x = 9, so the bubbles reaching it marks a restart. They are moved
    // back to 0 below, or the next frame would count as another restart.
    if (bubbles->transform().position().x == 9) {
      ++restarts;
      const float seconds = static_cast<float>(since) * kFrame;
      EXPECT_NEAR(seconds, std::round(seconds), 2 * kFrame) << "a whole number of seconds";
      spells.insert(static_cast<int>(std::round(seconds)));
      since = 0;
      bubbles->transform().setPosition({0, 0, 4});
      EXPECT_TRUE(bubbles->activeSelf());
    }
  }
  // Even if each spell took the full 7 s, 150 s would hold 21 restarts.
  EXPECT_GE(restarts, 20);
  EXPECT_EQ(spells, (std::set<int>{4, 5, 6, 7})) << "from 4 up to 7 s, both ends drawn";
}

}  // namespace
