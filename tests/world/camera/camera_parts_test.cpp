/*
 * Small scenes built in code are stepped frame by frame to pin down four camera helpers: a shake
 * that jitters a transform, a target that eases between points while a virtual camera follows it,
 * a switch that fogs one camera by its height against a water line, and a relay that starts screen
 * and music fades. The tests set public fields, step the runtime, then read back transforms, draw
 * calls, animator states or the log. The camera and water groups each share a fixture that wires
 * the scene before the first step. The fog group also touches a static render setting, so its
 * fixture saves and restores it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioController.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "world/camera/CameraShake2.h"
#include "world/camera/FogStart.h"
#include "world/camera/custonCamera.h"
#include "world/camera/fade.h"

namespace {

using eng::Vec3;
namespace render = eng::render;

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so countdowns end on a known frame

// The tolerance is per axis and far below one frame's movement in these tests, so a wrong easing
// step or an extra frame still fails.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// ---- CameraShake2 ----

TEST(CameraShake2, JittersAroundTheRestPositionThenSettles) {
  eng::Runtime rt;
  auto* rig = rt.createObject("rig");
  // The parent stands at x = 10 so that local and world positions differ: the jitter has to be
  // around the local rest position, or the comparisons below miss by 10.
  rig->transform().setPosition({10, 0, 0});
  auto* cam = rt.createObject("cam", rig);
  cam->transform().setLocalPosition({1, 2, -20});
  auto* shake = cam->addComponent<CameraShake2>();
  shake->shakeDuration = 0.125f;
  shake->shakeAmount = 0.5f;
  shake->decreaseFactor = 2;  // 0.03125 of shake time per frame: four frames

  // Seeding twice gives the test and the component the same random sequence. The first pass takes
  // one point in the unit sphere per frame, scaled by the amount 0.5; this matches only while the
  // component also draws exactly once per frame and nothing else in the runtime draws.
  eng::Random::setSeed(42);
  std::vector<Vec3> expected;
  for (int i = 0; i < 4; ++i) expected.push_back(Vec3{1, 2, -20} + eng::Random::insideUnitSphere() * 0.5f);
  eng::Random::setSeed(42);
  for (int i = 0; i < 4; ++i) {
    rt.step(kFrame);
    expectNear(cam->transform().localPosition(), expected[static_cast<size_t>(i)], "frame " + std::to_string(i + 1));
  }
  // The time is used up on the fourth frame, yet that frame still showed a jittered position. The
  // return to the exact rest position takes one more frame, and the time stays at 0 instead of
  // going negative.
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0);
  rt.step(kFrame);
  EXPECT_EQ(cam->transform().localPosition(), (Vec3{1, 2, -20}));
  EXPECT_EQ(shake->shakeDuration, 0);
}

TEST(CameraShake2, ShakesTheGivenTransformOrElseItsOwn) {
  eng::Runtime rt;
  auto* holder = rt.createObject("holder");
  auto* target = rt.createObject("target");
  target->transform().setPosition({3, 3, 3});
  holder->setActive(false);  // fields first, as scene data sets them
  auto* shake = holder->addComponent<CameraShake2>();
  shake->camTransform = &target->transform();
  shake->shakeDuration = 1;
  holder->setActive(true);
  rt.stepFrames(3, kFrame);
  // The holder carries the component but must not move once another transform is given.
  EXPECT_EQ(holder->transform().position(), (Vec3{0, 0, 0}));
  EXPECT_LE(Vec3::distance(target->transform().position(), {3, 3, 3}), 0.7f);

  // With no transform given, the component fills in its own as soon as it is added to an active
  // object; no frame is stepped before the check.
  auto* own = rt.createObject("own")->addComponent<CameraShake2>();
  EXPECT_EQ(own->camTransform.get(), &own->transform());
}

// ---- custonCamera ----

struct CameraTarget : testing::Test {
  eng::Runtime rt;
  render::Camera* cam = nullptr;
  custonCamera* target = nullptr;

  void SetUp() override {
    rt.system<render::RenderSystem>();
    cam = rt.createObject("Main Camera")->addComponent<render::Camera>();
    auto* rig = rt.createObject("CamController");
    auto* follow = rig->addComponent<render::FollowCamera>();
    // The offset is along z only, so the camera's x and y can be compared directly with the
    // target's.
    follow->offset = {0, 0, -20};
    auto* go = rt.createObject("camera target");
    // The object is off while its fields are set, so the component comes on with its camera and
    // its points already in place.
    go->setActive(false);
    target = go->addComponent<custonCamera>();
    target->virtualCamera = follow;
    target->CamDestino = {{10, 20, -10}, {-10, 0, 0}};
    go->setActive(true);
  }
  Vec3 at() const { return target->transform().position(); }
};

TEST_F(CameraTarget, TheVirtualCameraFollowsIt) {
  target->transform().setPosition({4, 5, 0});
  rt.step(kFrame);
  EXPECT_EQ(cam->transform().position().xy(), (eng::Vec2{4, 5}));
}

TEST_F(CameraTarget, EasesTenPercentOfTheWayEachFrameAndResumesFromWhereItStopped) {
  target->destinoAtivo = true;
  rt.step(kFrame);
  expectNear(at(), {1, 2, -1}, "first frame");
  rt.step(kFrame);
  expectNear(at(), {1.9f, 3.8f, -1.9f}, "second frame");
  // This depends on the order within a frame: the target has to move before the follow camera
  // reads it, otherwise the picture trails by one frame.
  EXPECT_EQ(cam->transform().position().x, at().x) << "the camera is there in the same frame";

  target->destinoAtivo = false;
  rt.stepFrames(5, kFrame);
  expectNear(at(), {1.9f, 3.8f, -1.9f}, "cleared: it stays");
  target->destinoAtivo = true;
  rt.step(kFrame);
  expectNear(at(), {2.71f, 5.42f, -2.71f}, "set again: on from there");

  target->TurnoDestino = 1;
  rt.step(kFrame);
  expectNear(at(), {1.439f, 4.878f, -2.439f}, "towards the second point");
}

TEST_F(CameraTarget, AnIndexOutsideThePointsLeavesItWithOneWarning) {
  eng::LogCapture log;
  target->destinoAtivo = true;
  // There are two points, so 2 is the first index past the end. Three frames meet it, but the
  // warning must not be repeated on each one.
  target->TurnoDestino = 2;
  rt.stepFrames(3, kFrame);
  EXPECT_EQ(at(), (Vec3{0, 0, 0}));
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
}

// ---- FogStart ----

struct Water : testing::Test {
  eng::Runtime rt;
  eng::GameObject* waterLine = nullptr;
  render::Camera* main = nullptr;
  render::Camera* under = nullptr;
  FogStart* fog = nullptr;
  // The fog switch is static and outlives the runtime of a single test, so its value is kept here
  // and put back in TearDown.
  bool savedFog = render::RenderSettings::fog;

  void SetUp() override {
    rt.system<render::RenderSystem>();
    waterLine = rt.createObject("water");
    waterLine->transform().setPosition({0, -5, 0});
    main = rt.createObject("Main Camera")->addComponent<render::Camera>();
    auto* go = rt.createObject("water camera");
    under = go->addComponent<render::Camera>();
    // The higher depth puts this camera after the main one, which makes it index 1 in the draw
    // calls; without a background clear it draws over the main camera's picture.
    under->depth = 1;
    under->clearBackground = false;
    fog = go->addComponent<FogStart>();
    fog->waterLevel = &waterLine->transform();
  }
  void TearDown() override { render::RenderSettings::fog = savedFog; }
  void placeCamera(float y) { under->transform().setPosition({0, y, -20}); }
  // Fog veils drawn in the last frame, by camera index (0 main, 1 water camera).
  std::vector<int> fogVeils() {
    // The camera index goes straight into a vector of two, so a test that adds a third camera must
    // enlarge it first.
    std::vector<int> n(2, 0);
    for (const auto& c : rt.system<render::RenderSystem>().lastFrame().calls)
      if (c.kind == render::DrawKind::Fog) ++n[static_cast<size_t>(c.camera)];
    return n;
  }
};

// The line is at y = -5, which a float holds exactly, so the last two rows really test equality.
// There the component leaves AllowFog alone, and both starting values are needed to show it.
TEST_F(Water, DecidesByTheWaterLineAndKeepsTheDecisionExactlyOnIt) {
  struct Case {
    const char* what;
    bool before;
    float y;
    bool after;
  };
  const Case cases[] = {
      {"above the line", true, -4.9f, false},
      {"below the line", false, -5.1f, true},
      {"on the line, was fogged", true, -5.0f, true},
      {"on the line, was clear", false, -5.0f, false},
  };
  for (const Case& c : cases) {
    fog->AllowFog = c.before;
    placeCamera(c.y);
    rt.step(kFrame);
    EXPECT_EQ(fog->AllowFog, c.after) << c.what;
  }
}

// The main camera follows the global switch while the water camera follows its own height: at y =
// -8 it is below the line and draws a veil even with the switch off, at y = 2 it draws none even
// with it on. The switch therefore has to change around the water camera's rendering alone.
TEST_F(Water, OnlyItsCameraDrawsFogAndTheGlobalSwitchIsRestored) {
  struct Case {
    const char* what;
    bool globalFog;
    float y;
    std::vector<int> veils;
  };
  const Case cases[] = {
      {"under water, fog off elsewhere", false, -8, {0, 1}},
      {"above water, fog off elsewhere", false, 2, {0, 0}},
      {"above water, fog on elsewhere", true, 2, {1, 0}},
      {"under water, fog on elsewhere", true, -8, {1, 1}},
  };
  for (const Case& c : cases) {
    render::RenderSettings::fog = c.globalFog;
    placeCamera(c.y);
    rt.step(kFrame);
    EXPECT_EQ(fogVeils(), c.veils) << c.what;
    EXPECT_EQ(render::RenderSettings::fog, c.globalFog) << c.what << ": the switch is back after rendering";
    // FogOn holds the global value from before the water camera's turn, not the decision for that
    // camera.
    EXPECT_EQ(fog->FogOn, c.globalFog) << c.what;
  }
}

TEST_F(Water, WithoutAWaterLineTheDecisionStands) {
  fog->waterLevel = nullptr;
  fog->AllowFog = true;
  // At y = 50 any comparison with the line at -5 would clear the flag, so it can only stay true if
  // the decision is skipped.
  placeCamera(50);
  rt.stepFrames(2, kFrame);
  EXPECT_TRUE(fog->AllowFog);
}

// ---- fade ----

constexpr const char* kFadeController = R"({
  "states": [ {"name": "idle"}, {"name": "fadeIN"}, {"name": "fadeOut"} ],
  "defaultState": "idle" })";

TEST(fade, PlaysTheOverlayStatesWhenCalledByName) {
  eng::Runtime rt;
  auto* overlay = rt.createObject("fade overlay")->addComponent<eng::Animator>();
  overlay->setController(eng::AnimatorController::fromJson(kFadeController, "fade_test"));
  auto* relay = rt.createObject("fade");
  relay->addComponent<fade>()->fadeAnimation = overlay;
  rt.step(kFrame);
  struct Case {
    const char* method;
    const char* state;
  };
  // The method and the state differ in case for the fade in: the message is "fadein", the state
  // "fadeIN". The state is current right after the call, before a frame is stepped.
  for (const Case& c : {Case{"fadeOut", "fadeOut"}, Case{"fadein", "fadeIN"}}) {
    EXPECT_TRUE(relay->sendMessage(c.method)) << c.method;
    EXPECT_EQ(overlay->currentStateName(), c.state);
    rt.step(kFrame);
  }
}

TEST(fade, WithoutAnOverlayItWarnsOnce) {
  eng::Runtime rt;
  eng::LogCapture log;
  auto* relay = rt.createObject("fade")->addComponent<fade>();
  relay->fadein();
  relay->fadeOut();
  // Both methods miss the same overlay and share one warning between them.
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
}

TEST(fade, FadeaudioStartsTheMusicFadeOfTheAudioController) {
  eng::Runtime rt;
  auto* audioObject = rt.createObject("_AudioController");
  auto* audio = audioObject->addComponent<AudioController>();
  audio->autotoca = false;
  audio->sMusic = rt.createObject("sMusic", audioObject)->addComponent<eng::audio::AudioSource>();
  audio->sMusic->setVolume(0.5f);
  auto* relay = rt.createObject("fade")->addComponent<fade>();
  rt.step(kFrame);
  EXPECT_TRUE(relay->gameObject().sendMessage("fadeaudio"));
  // The relay only starts the routine; it is owned by the audio controller, so the relay itself
  // has none running.
  EXPECT_EQ(audio->routineCount("audiofade"), 1) << "the fade runs on the audio controller";
  EXPECT_EQ(relay->routineCount(), 0);
  rt.stepFrames(64, kFrame);  // a second: the volume has come down
  EXPECT_LT(audio->sMusic->volume(), 0.5f);
}

TEST(fade, FadeaudioWithoutAnAudioControllerDoesNothing) {
  eng::Runtime rt;
  eng::LogCapture log;
  auto* relay = rt.createObject("fade")->addComponent<fade>();
  rt.step(kFrame);
  relay->fadeaudio();
  // Unlike a missing overlay, a missing audio controller is passed over without a log line of any
  // level.
  EXPECT_EQ(log.entries().size(), 0u);
}

}  // namespace
