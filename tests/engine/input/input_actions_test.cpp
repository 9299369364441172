// Input actions driven through the scripted source: phases, shared controls, composites,
// enabling and disabling, subscriptions that end with their subscriber, overrides.
#include <gtest/gtest.h>

#include "tests/engine/input/input_fixture.h"

using input_test::InputFixture;
using Lines = std::vector<std::string>;

namespace {

// One scripted run. Each script line starts with the frame it belongs to, and each expected line
// gives the frame, phase, action, value and the control that caused the event.
struct PhaseCase {
  const char* name;
  std::vector<const char*> actions;
  std::string script;
  Lines expected;
};

}  // namespace

TEST(InputActions, ButtonAndValuePhases) {
  // A button action goes by whether at least one of its controls is down. With space and the pad
  // button both held, the release of space at frame 4 raises nothing, and the cancel at frame 5
  // names the pad button. A value action goes by the combined value: right plus up is (1,1),
  // brought to length 1 as 0.7071 each, and letting go of right leaves (0,1), which is performed
  // again.
  const PhaseCase cases[] = {
      {"button: performed at press, cancelled at release",
       {"pular"},
       "2 press <Keyboard>/space\n4 release <Keyboard>/space\n",
       {"2 started pular (1,0) <Keyboard>/space", "2 performed pular (1,0) <Keyboard>/space",
        "4 cancelled pular (0,0) <Keyboard>/space"}},
      {"button: press and release in one frame give all three phases",
       {"pular"},
       "2 press <Keyboard>/space\n2 release <Keyboard>/space\n",
       {"2 started pular (1,0) <Keyboard>/space", "2 performed pular (1,0) <Keyboard>/space",
        "2 cancelled pular (0,0) <Keyboard>/space"}},
      {"button: a second control held keeps it performed",
       {"pular"},
       "1 connect XInputController\n2 press <Keyboard>/space\n3 press <Gamepad>/buttonSouth\n"
       "4 release <Keyboard>/space\n5 release <Gamepad>/buttonSouth\n",
       {"2 started pular (1,0) <Keyboard>/space", "2 performed pular (1,0) <Keyboard>/space",
        "5 cancelled pular (0,0) <XInputController>/buttonSouth"}},
      {"button: a half-pressed trigger is not a press",
       {"repair"},
       "1 connect Gamepad\n2 press <Gamepad>/rightShoulder 0.4\n3 release <Gamepad>/rightShoulder\n",
       {}},
      {"value: performed on every change, cancelled at zero",
       {"movimento"},
       "2 press <Keyboard>/rightArrow\n3 press <Keyboard>/upArrow\n4 release <Keyboard>/rightArrow\n"
       "5 release <Keyboard>/upArrow\n",
       {"2 started movimento (1,0) <Keyboard>/rightArrow", "2 performed movimento (1,0) <Keyboard>/rightArrow",
        "3 performed movimento (0.7071,0.7071) <Keyboard>/upArrow",
        "4 performed movimento (0,1) <Keyboard>/upArrow", "5 cancelled movimento (0,0) <Keyboard>/upArrow"}},
      {"value: an unchanged value is not performed again",
       {"trigger"},
       "1 connect Gamepad\n2 axis <Gamepad>/rightTrigger 0.3\n3 axis <Gamepad>/rightTrigger 0.3\n"
       "4 axis <Gamepad>/rightTrigger 0.8\n5 axis <Gamepad>/rightTrigger 0\n",
       {"2 started trigger (0.3,0) <Gamepad>/rightTrigger", "2 performed trigger (0.3,0) <Gamepad>/rightTrigger",
        "4 performed trigger (0.8,0) <Gamepad>/rightTrigger", "5 cancelled trigger (0,0) <Gamepad>/rightTrigger"}},
      {"one control bound to two actions drives both",
       {"pular", "confirm"},
       "2 press <Keyboard>/space\n3 release <Keyboard>/space\n",
       {"2 started pular (1,0) <Keyboard>/space", "2 performed pular (1,0) <Keyboard>/space",
        "2 started confirm (1,0) <Keyboard>/space", "2 performed confirm (1,0) <Keyboard>/space",
        "3 cancelled pular (0,0) <Keyboard>/space", "3 cancelled confirm (0,0) <Keyboard>/space"}},
      {"a control bound to another action does not drive this one",
       {"pular"},
       "2 press <Keyboard>/h\n3 release <Keyboard>/h\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each row, so that held keys, connected pads and the frame count do not carry
    // over.
    input_test::InputRig rig;
    // Also leaves the actions enabled, which is why no row calls enable().
    rig.listen(c.actions);
    rig.play(c.script);
    // The scripts end by frame 5, so one more frame shows that nothing follows.
    rig.runTo(6);
    // Compares the whole list, so an extra event or a changed order between two actions fails as
    // well as a missing one.
    EXPECT_EQ(rig.take(), c.expected);
  }
}

namespace {
// Rows that need a pad connect it at frame 1, so the device is there when frame 2 presses or tilts
// it.
struct CompositeCase {
  const char* name;
  std::string script;  // lines at frame 2; the value is read at the end of frame 2
  float x, y;
};
}  // namespace

// Keys and d-pads give exactly ±1 on one axis; diagonals never give ±1 on an axis;
// sticks pass the dead zone as they are, and full tilt along an axis gives exactly ±1.
TEST(InputActions, CompositeValues) {
  // Opposite keys add up to 0. Two neighbouring directions give (1,1), which is scaled to length
  // 1, or 0.70710677 on each axis.
  const CompositeCase cases[] = {
      {"right arrow", "2 press <Keyboard>/rightArrow", 1, 0},
      {"a (left of WSD)", "2 press <Keyboard>/a", -1, 0},
      {"down arrow", "2 press <Keyboard>/downArrow", 0, -1},
      {"up and right arrows", "2 press <Keyboard>/upArrow\n2 press <Keyboard>/rightArrow", 0.70710677f, 0.70710677f},
      {"left and right cancel out", "2 press <Keyboard>/leftArrow\n2 press <Keyboard>/rightArrow", 0, 0},
      {"gamepad d-pad up", "1 connect XInputController\n2 press <Gamepad>/dpad/up", 0, 1},
      {"d-pad up and left", "1 connect DualShockGamepad\n2 press <Gamepad>/dpad/up\n2 press <Gamepad>/dpad/left",
       -0.70710677f, 0.70710677f},
      {"HID hat down", "1 connect HID::QIXIONG Wire PS4 Controller\n2 press <Joystick>/hat/down", 0, -1},
      {"stick inside the dead zone", "1 connect Gamepad\n2 axis <Gamepad>/leftStick 0.1 0", 0, 0},
      {"stick half way", "1 connect Gamepad\n2 axis <Gamepad>/leftStick 0.5 0", 0.5f, 0},
      {"stick at 0.7 is no full step", "1 connect Gamepad\n2 axis <Gamepad>/leftStick 0.7 0", 0.7f, 0},
      {"stick at full tilt", "1 connect Gamepad\n2 axis <Gamepad>/leftStick 1 0", 1, 0},
      {"stick at full tilt left", "1 connect Gamepad\n2 axis <Gamepad>/leftStick -1 0", -1, 0},
      {"stick past the outer dead zone", "1 connect Gamepad\n2 axis <Gamepad>/leftStick 0 -0.95", 0, -1},
      {"stick on the diagonal", "1 connect Gamepad\n2 axis <Gamepad>/leftStick 0.7071 0.7071", 0.70710677f,
       0.70710677f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    input_test::InputRig rig;
    // Nothing listens here; the value is polled, and for that the action only has to be enabled.
    rig.action("movimento").enable();
    rig.play(c.script);
    rig.runTo(2);
    eng::Vec2 v = rig.action("movimento").readValueVec2();
    // The diagonal stick's 0.7071 is about 7e-6 away from 0.70710677, so it fits the tolerance.
    // The same tolerance would take 0.999995 for 1, hence the exact comparisons that follow.
    EXPECT_NEAR(v.x, c.x, 1e-5f);
    EXPECT_NEAR(v.y, c.y, 1e-5f);
    // What menus rely on: exactly ±1 only where expected.
    EXPECT_EQ(std::fabs(v.x) == 1.0f, std::fabs(c.x) == 1.0f);
    EXPECT_EQ(std::fabs(v.y) == 1.0f, std::fabs(c.y) == 1.0f);
  }
}

namespace {
struct EnableCase {
  const char* name;
  const char* actionName;
  std::string script;
  // Both numbers name a frame that has already run when the call is made. What enabling raises is
  // therefore dated one frame later: enableAfter 6 gives a cancel at frame 7.
  long long disableAfter;  // 0: disabled from the start
  long long enableAfter;
  Lines expected;
};
}  // namespace

// Disabling pauses an action without raising cancelled; enabling reconciles.
TEST(InputActions, DisableAndEnable) {
  // An action that had started before it was disabled is brought up to date on enable: cancelled
  // if its control is up by then, performed if its value has changed, silent if nothing changed.
  // For one that had not started, the type decides. A key already held leaves a button silent
  // until it is released and pressed again, at frame 7 here, while a value action starts from it
  // at once, at frame 4.
  const EnableCase cases[] = {
      {"disable while held raises nothing; the release while disabled is cancelled on enable",
       "pular", "2 press <Keyboard>/space\n4 release <Keyboard>/space", 2, 6,
       {"2 started pular (1,0) <Keyboard>/space", "2 performed pular (1,0) <Keyboard>/space",
        "7 cancelled pular (0,0) <Keyboard>/space"}},
      {"held through disable and enable: cancelled at the release",
       "pular", "2 press <Keyboard>/space\n5 release <Keyboard>/space", 2, 3,
       {"2 started pular (1,0) <Keyboard>/space", "2 performed pular (1,0) <Keyboard>/space",
        "5 cancelled pular (0,0) <Keyboard>/space"}},
      {"a button pressed while disabled counts only when pressed again",
       "pular", "2 press <Keyboard>/space\n5 release <Keyboard>/space\n7 press <Keyboard>/space", 0, 3,
       {"7 started pular (1,0) <Keyboard>/space", "7 performed pular (1,0) <Keyboard>/space"}},
      {"a value action checks its initial state on enable",
       "movimento", "2 press <Keyboard>/d", 0, 3,
       {"4 started movimento (1,0) <Keyboard>/d", "4 performed movimento (1,0) <Keyboard>/d"}},
      {"a value that changed while disabled is reported on enable",
       "movimento", "2 press <Keyboard>/d\n4 press <Keyboard>/w", 2, 5,
       {"2 started movimento (1,0) <Keyboard>/d", "2 performed movimento (1,0) <Keyboard>/d",
        "6 performed movimento (0.7071,0.7071) <Keyboard>/w"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    input_test::InputRig rig;
    rig.listen({c.actionName});
    eng::InputAction& a = rig.action(c.actionName);
    // listen() has enabled the action, so it has to be switched off before the first frame. The
    // loop starts at 1 and never meets a 0.
    if (c.disableAfter == 0) a.disable();
    rig.play(c.script);
    // Goes one frame at a time so that the calls fall between frames. Eight frames are enough for
    // the latest script line and the latest enable, which both show at frame 7.
    for (long long f = 1; f <= 8; ++f) {
      rig.runTo(f);
      if (f == c.disableAfter) a.disable();
      if (f == c.enableAfter) a.enable();
    }
    EXPECT_EQ(rig.take(), c.expected);
  }
}

// A callback registered by a component never reaches it once it is removed, although
// the component never unsubscribes (ASan would catch a call into freed memory).
TEST_F(InputFixture, CallbacksEndWithTheirSubscriber) {
  auto* gone = listen({"pular"}, "gone");
  auto* goneComponent = listen({"pular"}, "component removed");
  auto* stays = listen({"pular"}, "stays");
  (void)stays;
  // Built by hand so that it hangs below gone. It writes to the same log, so a call that still
  // reached it would show up in take().
  auto* child = rt.createObject("child", &gone->gameObject())->addComponent<input_test::Recorder>();
  child->log = &log;
  child->listen(action("pular"));
  // Four recorders with one callback for each of the three phases.
  EXPECT_EQ(action("pular").callbackCount(), 12);

  eng::destroy(&gone->gameObject());  // takes the child with it
  // Only the component goes here, while the call above removes a whole object; subscriptions must
  // end in both cases.
  eng::destroy(goneComponent);
  // Destruction is carried out during the frame, so the count is read after it and before the key
  // press at frame 2.
  runTo(1);
  EXPECT_EQ(action("pular").callbackCount(), 3);
  play("2 press <Keyboard>/space");
  runTo(2);
  // Just the one pair of lines from stays; another recorder still subscribed would have doubled
  // them.
  EXPECT_EQ(take(), (Lines{"2 started pular (1,0) <Keyboard>/space", "2 performed pular (1,0) <Keyboard>/space"}));
}

// A subscriber removed by an earlier callback of the same event is removed at the end
// of the frame, and from then on it hears nothing.
TEST_F(InputFixture, SubscriberRemovedFromACallback) {
  auto* victim = listen({"pular"}, "victim");
  auto* killer = rt.createObject("killer")->addComponent<input_test::Recorder>();
  // The Ref tests false once the victim is gone, so the second press at frame 4 finds nothing to
  // destroy. A raw pointer would dangle there.
  eng::Ref<input_test::Recorder> target = victim;
  action("pular").onPerformed(killer, [target](const eng::InputCallbackContext&) {
    if (target) eng::destroy(&target->gameObject());
  });
  play("2 press <Keyboard>/space\n3 release <Keyboard>/space\n4 press <Keyboard>/space");
  runTo(4);
  // The victim still logs both lines of frame 2, because destroy() leaves it in place until that
  // frame ends. The release at 3 and the press at 4 no longer reach it.
  EXPECT_EQ(take(), (Lines{"2 started pular (1,0) <Keyboard>/space", "2 performed pular (1,0) <Keyboard>/space"}));
  // What is left is the killer's own callback; the victim's three are gone.
  EXPECT_EQ(action("pular").callbackCount(), 1);
}

TEST_F(InputFixture, CallbackWithoutOwnerLivesUntilRemoved) {
  // No recorder listens in this test, so the action has to be enabled by hand.
  action("pular").enable();
  int calls = 0;
  // With a null owner no component's end removes the callback, so the returned id is needed to do
  // it.
  int id = action("pular").onPerformed(nullptr, [&](const eng::InputCallbackContext&) { ++calls; });
  // The release at 3 is needed so that frame 5 brings a real second press, which the removed
  // callback must miss.
  play("2 press <Keyboard>/space\n3 release <Keyboard>/space\n5 press <Keyboard>/space");
  runTo(3);
  action("pular").removeCallback(id);
  runTo(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(InputFixture, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
  eng::LogCapture capture;
  listen({"pular"});
  // Throws at the started phase of the press that the recorder also hears. Two lines in its log
  // show that neither the rest of that phase nor the performed phase was lost.
  action("pular").onStarted(nullptr, [](const eng::InputCallbackContext&) { throw std::runtime_error("boom"); });
  play("2 press <Keyboard>/space");
  runTo(2);
  EXPECT_TRUE(capture.contains("input action 'pular': a callback failed: boom"));
  EXPECT_EQ(take().size(), 2u);
}

TEST_F(InputFixture, LoadingByNameSharesOneAsset) {
  auto again = eng::InputActionAsset::load("test_actions");
  // The same object, not a copy, so enabling an action through one handle shows through the other.
  EXPECT_EQ(again.get(), asset.get());
  again->findAction("pular")->enable();
  EXPECT_TRUE(action("pular").enabled());
  // An action is found by its bare name or by map and name, without regard to case. With a map
  // given, other maps are not searched, which is why "UI/pular" finds nothing.
  EXPECT_EQ(asset->findAction("jogador/pular"), &action("pular"));
  EXPECT_EQ(asset->findAction("PULAR"), &action("pular"));
  EXPECT_EQ(asset->findAction("UI/pular"), nullptr);
  EXPECT_EQ(asset->findAction("mouseClick")->actionMap().name(), "UI");
  EXPECT_EQ(asset->findAction("nothing"), nullptr);
}

TEST_F(InputFixture, MissingAssetIsAnErrorAndAnEmptySharedAsset) {
  eng::LogCapture capture;
  // A failed load still returns an asset, so callers can look up actions without a null check and
  // simply find none. The empty asset is kept under its name, and a second load returns the same
  // one.
  auto missing = eng::InputActionAsset::load("no_such_asset");
  EXPECT_TRUE(capture.contains("no_such_asset"));
  EXPECT_TRUE(missing->maps().empty());
  EXPECT_EQ(missing->findAction("pular"), nullptr);
  EXPECT_EQ(eng::InputActionAsset::load("no_such_asset").get(), missing.get());
  // A capture of its own, so that the message checked below can only come from the second load.
  eng::LogCapture outside;
  auto escape = eng::InputActionAsset::load("../input/data/test_actions");
  EXPECT_TRUE(escape->maps().empty());
  EXPECT_TRUE(outside.contains("is not a path inside the assets folder"));
}

TEST_F(InputFixture, OverridesChangeWhatDrivesAnAction) {
  listen({"pular"});
  eng::InputAction& jump = action("pular");
  const std::string spaceId = jump.bindings()[0].id;
  EXPECT_EQ(jump.bindings()[0].effectivePath(), "<Keyboard>/space");

  // Ids are matched without regard to case: the lower-case and upper-case forms both lead to
  // binding 0.
  auto found = asset->findBinding(eng::toLowerAscii(spaceId));
  ASSERT_TRUE(found);
  EXPECT_EQ(found.action, &jump);
  EXPECT_EQ(found.index, 0);
  std::string upper = spaceId;
  // toupper() is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(asset->findBinding(upper).index, 0);
  EXPECT_FALSE(asset->findBinding("00000000-0000-0000-0000-000000000000"));

  // Accepted although no such device is connected. The override changes effectivePath() and leaves
  // path as loaded, so it can be taken back later.
  EXPECT_TRUE(jump.applyBindingOverride(0, "<HID::QIXIONG Wire PS4 Controller>/button3"));
  EXPECT_EQ(jump.bindings()[0].effectivePath(), "<HID::QIXIONG Wire PS4 Controller>/button3");
  EXPECT_EQ(jump.bindings()[0].path, "<Keyboard>/space");
  // Replaces the earlier override. It is in place before the script runs, so space at frames 2 and
  // 3 drives nothing.
  EXPECT_TRUE(jump.applyBindingOverride(0, "<Keyboard>/j"));
  play("2 press <Keyboard>/space\n3 release <Keyboard>/space\n4 press <Keyboard>/j\n5 release <Keyboard>/j");
  runTo(5);
  EXPECT_EQ(take(), (Lines{"4 started pular (1,0) <Keyboard>/j", "4 performed pular (1,0) <Keyboard>/j",
                           "5 cancelled pular (0,0) <Keyboard>/j"}));

  {
    eng::LogCapture capture;
    EXPECT_FALSE(jump.applyBindingOverride(0, "Keyboard/k"));
    EXPECT_TRUE(capture.contains("override refused"));
    // A refused override leaves the one before it in force.
    EXPECT_EQ(jump.bindings()[0].effectivePath(), "<Keyboard>/j");
    EXPECT_FALSE(jump.applyBindingOverride(99, "<Keyboard>/k"));
  }
  // A second override, on another binding, shows that removing the one at index 0 leaves its
  // neighbour alone.
  jump.applyBindingOverride(1, "<Gamepad>/buttonEast");
  jump.removeBindingOverride(0);
  EXPECT_EQ(jump.bindings()[0].effectivePath(), "<Keyboard>/space");
  EXPECT_TRUE(jump.bindings()[1].hasOverride());
  jump.removeAllBindingOverrides();
  for (const auto& b : jump.bindings()) EXPECT_FALSE(b.hasOverride());
  play("6 press <Keyboard>/space");
  runTo(6);
  // Started and performed: space drives the action again once the overrides are gone.
  EXPECT_EQ(take().size(), 2u);
}

TEST_F(InputFixture, OverridingACompositePart) {
  eng::InputAction& move = action("movimento");
  listen({"movimento"});
  // The composite sits at index 0 and its parts follow as up, down, left, right, so index 4 is
  // "right". Asserted because the rest of the test depends on that order.
  ASSERT_TRUE(move.bindings()[4].isPartOfComposite);
  EXPECT_EQ(move.bindings()[4].name, "right");
  move.applyBindingOverride(4, "<Keyboard>/l");
  EXPECT_FALSE(move.applyBindingOverride(0, "<Keyboard>/l"));  // the composite itself
  play("2 press <Keyboard>/rightArrow\n3 release <Keyboard>/rightArrow\n4 press <Keyboard>/l");
  runTo(4);
  EXPECT_EQ(take(), (Lines{"4 started movimento (1,0) <Keyboard>/l", "4 performed movimento (1,0) <Keyboard>/l"}));
  // A composite is shown as its parts joined by slashes, with the overridden key in the place of
  // the right arrow.
  EXPECT_EQ(move.bindingDisplayString(0), "Up Arrow/Down Arrow/Left Arrow/L");
  EXPECT_EQ(action("pular").bindingDisplayString(0), "Space");
  EXPECT_EQ(action("pular").bindingDisplayString(1, false), "Button South [XInputController]");
}

namespace {
struct BadAssetCase {
  const char* name;
  std::string json;
  // A piece of the first reported error, not the full message; the log must contain it too.
  std::string error;
  // -2 stands for an action that was itself refused while its map may remain.
  int bindingsLoaded;  // of the action "a" in map "m", -1 when the map is gone
};

// Wraps ready-made JSON items in an asset with the single map "m". Several items must already be
// joined by commas; an empty string gives an empty list.
std::string oneMap(const std::string& actions, const std::string& bindings) {
  return R"({"maps":[{"name":"m","actions":[)" + actions + R"(],"bindings":[)" + bindings + "]}]}";
}
const std::string kAction = R"({"name":"a","type":"Button"})";
// extra is pasted in as it is before the closing brace, so it has to begin with a comma.
std::string bindingJson(const std::string& id, const std::string& path, const std::string& extra = "") {
  return R"({"id":")" + id + R"(","path":")" + path + R"(","action":"a")" + extra + "}";
}
const std::string kId1 = "11111111-2222-3333-4444-555555555555";
const std::string kId2 = "11111111-2222-3333-4444-666666666666";
const std::string kId3 = "11111111-2222-3333-4444-777777777777";
}  // namespace

// A malformed asset is a clear error naming what is wrong; the rest still loads.
TEST(InputActions, MalformedAssets) {
  // A bad binding costs only itself. After the short id the second binding remains, of two equal
  // ids the first is kept, and after the part "upward" the composite and its "up" part remain,
  // which makes 2. A bad override path costs only the override, so that binding still counts.
  const BadAssetCase cases[] = {
      {"not JSON", "{maps: ", "broken: not valid JSON", -1},
      {"no maps list", R"({"maps": 3})", "broken: expected an object with a \"maps\" list", -1},
      {"short id", oneMap(kAction, bindingJson("1234", "<Keyboard>/a") + "," + bindingJson(kId1, "<Keyboard>/b")),
       "broken: maps[0].bindings[0]: binding id '1234' is not in the 36-character form", 1},
      {"id used twice", oneMap(kAction, bindingJson(kId1, "<Keyboard>/a") + "," + bindingJson(kId1, "<Keyboard>/b")),
       "maps[0].bindings[1]: binding id '" + kId1 + "' is used twice", 1},
      {"unknown action", oneMap(kAction, R"({"id":")" + kId1 + R"(","path":"<Keyboard>/a","action":"zz"})"),
       "binding names no action of map 'm' ('zz')", 0},
      {"bad path", oneMap(kAction, bindingJson(kId1, "Keyboard/a")), "'Keyboard/a' is not a control path", 0},
      {"part without composite",
       oneMap(kAction, bindingJson(kId1, "<Keyboard>/a", R"(,"name":"up","isPartOfComposite":true)")),
       "a composite part follows no composite", 0},
      {"bad part name",
       oneMap(R"({"name":"a","type":"Value","expectedControlType":"Vector2"})",
              bindingJson(kId1, "2DVector", R"(,"isComposite":true)") + "," +
                  bindingJson(kId2, "<Keyboard>/a", R"(,"name":"upward","isPartOfComposite":true)") + "," +
                  bindingJson(kId3, "<Keyboard>/b", R"(,"name":"up","isPartOfComposite":true)")),
       "composite part 'upward' is not up, down, left or right", 2},
      {"bad action type", oneMap(R"({"name":"a","type":"Toggle"})", ""),
       "action 'a': type 'Toggle' is neither Button nor Value", -2},
      {"bad override path keeps the binding",
       oneMap(kAction, bindingJson(kId1, "<Keyboard>/a", R"(,"overridePath":"nonsense")")),
       "override path ignored: 'nonsense' is not a control path", 1},
      {"field of the wrong kind", oneMap(kAction, bindingJson(kId1, "<Keyboard>/a", R"(,"isComposite":"yes")")),
       "'isComposite' must be true or false", 0},
  };
  eng::Runtime rt;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture capture;
    std::vector<std::string> errors;
    // Parses text directly, so no row needs a file; "broken" is the asset name that leads the
    // messages.
    auto a = eng::InputActionAsset::fromJson(c.json, "broken", &errors);
    // Asserted because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    EXPECT_TRUE(capture.contains(c.error));
    if (c.bindingsLoaded == -1) {
      EXPECT_TRUE(a->maps().empty());
    } else if (c.bindingsLoaded == -2) {
      EXPECT_EQ(a->findAction("a"), nullptr);
    } else {
      // Must hold before the next line reads through the pointer.
      ASSERT_NE(a->findAction("a"), nullptr);
      EXPECT_EQ(static_cast<int>(a->findAction("a")->bindings().size()), c.bindingsLoaded);
    }
  }
}
