// Interactive rebinding: waits for a control, then for a better match, applies the
// override before its completion runs, honours exclusions, cancels and disposes.
#include <gtest/gtest.h>

#include "tests/engine/input/input_fixture.h"

using input_test::InputFixture;

namespace {
struct RebindCase {
  const char* name;
  std::string script;
  std::vector<const char*> excluding;
  const char* expected;  // the new effective path of "pular" binding 0; nullptr: still waiting
};
}  // namespace

TEST(Rebinding, PicksTheControl) {
  const RebindCase cases[] = {
      {"a key", "2 press <Keyboard>/j", {}, "<Keyboard>/j"},
      {"an excluded key is ignored", "2 press <Keyboard>/w\n3 release <Keyboard>/w\n4 press <Keyboard>/j",
       {"<Keyboard>/w"}, "<Keyboard>/j"},
      {"any-key exclusion leaves only other devices",
       "1 connect XInputController\n2 press <Keyboard>/j\n3 press <Gamepad>/buttonEast",
       {"<Keyboard>/anyKey"}, "<XInputController>/buttonEast"},
      {"a family exclusion covers every pad of it", "1 connect DualShockGamepad\n2 press <Gamepad>/dpad/up",
       {"<Gamepad>/dpad/up"}, nullptr},
      {"a pad button gets the pad's own layout", "1 connect DualShockGamepad\n2 press <Gamepad>/leftShoulder", {},
       "<DualShockGamepad>/leftShoulder"},
      {"a joystick button", "1 connect HID::QIXIONG Wire PS4 Controller\n2 press <Joystick>/button3", {},
       "<HID::QIXIONG Wire PS4 Controller>/button3"},
      {"a stick direction", "1 connect XInputController\n2 axis <Gamepad>/leftStick 0 1", {},
       "<XInputController>/leftStick/up"},
      {"a light touch of a trigger is no match", "1 connect Gamepad\n2 press <Gamepad>/leftTrigger 0.3", {}, nullptr},
      {"a stronger control within the wait wins",
       "1 connect Gamepad\n2 press <Gamepad>/leftTrigger 0.6\n4 press <Gamepad>/buttonNorth", {},
       "<Gamepad>/buttonNorth"},
      {"a control after the wait is too late",
       "1 connect Gamepad\n2 press <Gamepad>/leftTrigger 0.6\n9 press <Gamepad>/buttonNorth", {},
       "<Gamepad>/leftTrigger"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    input_test::InputRig rig;
    eng::InputAction& jump = rig.action("pular");
    std::string pathSeenByCallback;
    auto op = eng::RebindingOperation::create(jump, 0);
    for (const char* e : c.excluding) op->withControlsExcluding(e);
    op->onMatchWaitForAnother(0.1f).onComplete([&](eng::RebindingOperation& o) {
      // The override is in place before the completion runs.
      pathSeenByCallback = o.action()->bindings()[0].effectivePath();
    });
    op->start();
    rig.play(c.script);
    rig.runTo(12);
    if (c.expected) {
      EXPECT_TRUE(op->completed());
      EXPECT_EQ(op->selectedPath(), c.expected);
      EXPECT_EQ(jump.bindings()[0].overridePath, c.expected);
      EXPECT_EQ(pathSeenByCallback, c.expected);
    } else {
      EXPECT_TRUE(op->started());
      EXPECT_FALSE(jump.bindings()[0].hasOverride());
    }
  }
}

// The match at frame 2 completes once 0.1 s of real time has passed, also at time scale 0.
TEST_F(InputFixture, RebindWaitsForABetterMatchInRealTime) {
  eng::Time::timeScale = 0;
  auto op = eng::RebindingOperation::create(action("pular"), 0);
  long long completedAt = 0;
  op->onMatchWaitForAnother(0.1f).onComplete([&](eng::RebindingOperation&) { completedAt = eng::Time::frameCount; });
  op->start();
  play("2 press <Keyboard>/k");
  runTo(12);
  EXPECT_EQ(completedAt, 8);  // frame 2 + 6 frames of 1/60 s
}

TEST_F(InputFixture, RebindCancelAndDispose) {
  eng::InputAction& jump = action("pular");
  int cancels = 0, completes = 0;
  auto op = eng::RebindingOperation::create(jump, 0);
  op->withCancelingThrough("<Keyboard>/escape")
      .onComplete([&](eng::RebindingOperation&) { ++completes; })
      .onCancel([&](eng::RebindingOperation& o) {
        ++cancels;
        EXPECT_TRUE(o.canceled());
      })
      .start();
  play("2 press <Keyboard>/escape\n4 press <Keyboard>/j");
  runTo(5);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(jump.bindings()[0].hasOverride());

  auto second = eng::RebindingOperation::create(jump, 0);
  second->onComplete([&](eng::RebindingOperation&) { ++completes; }).start();
  second->cancel();
  second->dispose();
  EXPECT_TRUE(second->disposed());
  second->start();  // a disposed operation does not start again
  play("6 press <Keyboard>/m");
  runTo(7);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(jump.bindings()[0].hasOverride());
}

// As the controls screen does: a refused control restarts the rebind from inside the
// completion; an accepted one disposes the operation there.
TEST_F(InputFixture, RebindRestartedAndDisposedFromItsCompletion) {
  eng::InputAction& jump = action("pular");
  jump.disable();
  std::shared_ptr<eng::RebindingOperation> current;
  std::vector<std::string> seen;
  std::function<void()> startRebind = [&] {
    current = eng::RebindingOperation::create(jump, 0);
    current->onComplete([&](eng::RebindingOperation& o) {
      seen.push_back(o.selectedPath());
      if (o.selectedPath() == "<Keyboard>/w") {
        startRebind();  // refused: wait again (this drops the last reference to o's owner)
        return;
      }
      o.dispose();
      current.reset();
      jump.enable();
    });
    current->start();
  };
  startRebind();
  play("2 press <Keyboard>/w\n3 release <Keyboard>/w\n4 press <Keyboard>/j\n5 release <Keyboard>/j");
  listen({"pular"});
  jump.disable();
  runTo(5);
  EXPECT_EQ(seen, (std::vector<std::string>{"<Keyboard>/w", "<Keyboard>/j"}));
  EXPECT_EQ(current, nullptr);
  EXPECT_TRUE(jump.enabled());
  EXPECT_EQ(jump.bindings()[0].overridePath, "<Keyboard>/j");
  // The press that picked "j" is still held when the action comes back: it does not jump.
  EXPECT_TRUE(take().empty());
  play("7 press <Keyboard>/j");
  runTo(7);
  EXPECT_EQ(take().size(), 2u);
}

TEST_F(InputFixture, RebindOfAMissingBindingDoesNotStart) {
  eng::LogCapture capture;
  auto op = eng::RebindingOperation::create(action("pular"), 42);
  op->start();
  EXPECT_FALSE(op->started());
  EXPECT_TRUE(capture.contains("has no binding 42 to rebind"));
  auto composite = eng::RebindingOperation::create(action("movimento"), 0);
  composite->start();
  EXPECT_FALSE(composite->started());
}
