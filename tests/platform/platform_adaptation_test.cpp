/*
 * Checks that a scene adapts to its device by removing objects, and that a handheld start halves
 * the screen. The removal tests create objects in a fresh runtime, fill the component's lists
 * before the first frame, step frames so the component can act, then ask Ref handles which objects
 * are left. The device flag and the screen size go through static Platform calls, so they must be
 * set before any frame is stepped. The last test attaches a trophy component and expects a quiet
 * log.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "platform/ActivateTrophy1.h"
#include "platform/DisablePlatform.h"
#include "platform/detectacontrole.h"

namespace {

struct AdaptedScene {
  eng::GameObject* pc;
  eng::GameObject* touch;
  eng::GameObject* extra;
};

AdaptedScene buildScene(eng::Runtime& rt) {
  AdaptedScene s{rt.createObject("keyboardHints"), rt.createObject("touchPanel"), rt.createObject("heavyFx")};
  // The lists are filled only after addComponent returns, so callers must step frames before they
  // check what was removed.
  auto* d = rt.createObject("detect")->addComponent<detectacontrole>();
  d->ObjetosPC = {s.pc};
  d->ObjetosMobile = {s.touch};
  d->obj = {s.extra};
  return s;
}

}  // namespace

TEST(PlatformAdaptation, RemovesTheOtherDevicesObjects) {
  struct Case {
    const char* what;
    bool handheld;
    bool pcStays, touchStays, extraStays;
    int width, height;  // screen after the start
  };
  const Case cases[] = {
      {"desktop keeps keyboard objects, drops touch ones", false, true, false, true, 1280, 720},
      {"handheld drops keyboard objects and extras, halves the screen", true, false, true, false, 640, 360},
  };
  for (const auto& c : cases) {
    eng::Runtime rt;
    // Both values are static, and a handheld case leaves 640 by 360 behind, so every case sets
    // them again before it builds its scene.
    eng::Platform::setHandheld(c.handheld);
    eng::Platform::setScreenSize(1280, 720);
    AdaptedScene s = buildScene(rt);
    // The raw pointers in s can't tell whether an object still exists; a Ref turns false once its
    // object is destroyed.
    eng::Ref<eng::GameObject> pc = s.pc, touch = s.touch, extra = s.extra;
    rt.stepFrames(2);
    EXPECT_EQ(static_cast<bool>(pc), c.pcStays) << c.what;
    EXPECT_EQ(static_cast<bool>(touch), c.touchStays) << c.what;
    EXPECT_EQ(static_cast<bool>(extra), c.extraStays) << c.what;
    EXPECT_EQ(eng::Platform::screenWidth(), c.width) << c.what;
    EXPECT_EQ(eng::Platform::screenHeight(), c.height) << c.what;
    auto request = eng::Platform::takeResolutionRequest();
    EXPECT_EQ(request.has_value(), c.handheld) << c.what;
    if (request) {
      EXPECT_TRUE(request->fullscreen);
    }
  }
}

TEST(PlatformAdaptation, HalvesTheResolutionOncePerRun) {
  eng::Runtime rt;
  eng::Platform::setHandheld(true);
  eng::Platform::setScreenSize(1280, 720);
  buildScene(rt);
  rt.stepFrames(2);
  ASSERT_EQ(eng::Platform::screenWidth(), 640);
  // A later scene with its own adapter still removes its objects but keeps the size.
  AdaptedScene second = buildScene(rt);
  eng::Ref<eng::GameObject> extra = second.extra;
  rt.stepFrames(2);
  EXPECT_FALSE(extra);
  // A second halving would give 320 by 180 here.
  EXPECT_EQ(eng::Platform::screenWidth(), 640);
  EXPECT_EQ(eng::Platform::screenHeight(), 360);
}

TEST(PlatformAdaptation, DisablePlatformRemovesTheHandheldListOnly) {
  eng::Runtime rt;
  auto* android = rt.createObject("androidOnly");
  auto* console = rt.createObject("consoleOnly");
  eng::Ref<eng::GameObject> a = android, c = console;
  {
    eng::Runtime::BuildScope build(rt);
    auto* d = rt.createObject("platform")->addComponent<DisablePlatform>();
    d->AndroidObj = {android};
    d->PS5Objects = {console};
  }
  rt.createObject("empty")->addComponent<DisablePlatform>();  // empty lists change nothing
  rt.stepFrames(1);
  EXPECT_FALSE(a);
  EXPECT_TRUE(c);
  // The component must not remove the object it sits on either.
  EXPECT_EQ(rt.find("empty") != nullptr, true);
}

TEST(PlatformAdaptation, TrophyHooksDoNothingWithoutAConsole) {
  eng::Runtime rt;
  eng::LogCapture log;
  rt.createObject("trophy")->addComponent<ActivateTrophy1>();
  rt.stepFrames(2);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}
