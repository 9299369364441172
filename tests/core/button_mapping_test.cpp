// The controls screen: interactive rebinds and the controls they refuse, duplicates,
// the pad layouts, the reset and the stored form of the overrides, read back whole or
// damaged.
#include <gtest/gtest.h>

#include <string>

#include "core/DefaultInput.h"
#include "core/autotextKey.h"
#include "tests/core/options_rig.h"

namespace {

constexpr const char* kPs4Jump = "<HID::QIXIONG Wire PS4 Controller>/button3";

// The controls screen on the options rig, with short ways to read a binding and to press a new
// one. Inside id and path the parameter hides the method action, hence the explicit this.
struct Mapping : testing::Test, testutil::OptionsRig {
  Mapping() { frames(); }  // the controls screen starts
  std::string id(const char* action, size_t binding = 0) {
    return this->action(action)->bindings()[binding].id;
  }
  const std::string& path(const char* action, size_t binding = 0) {
    return this->action(action)->bindings()[binding].effectivePath();
  }
  // Overrides the eight actions carry.
  int overrideCount() {
    // Counts the eight actions' overridden bindings, so the tests can compare it with the number
    // loadOverrides returns.
    int n = 0;
    for (const char* name : ButtonMapping::kActionNames)
      for (const eng::InputBinding& b : action(name)->bindings()) n += b.hasOverride() ? 1 : 0;
    return n;
  }
  // Rebinds an action by pressing a control, then lets the better-match wait run out.
  void rebind(const char* name, const std::string& key, int device = 0) {
    // The control is held for 0.15 s so that the choice is final before the release. Letting go at
    // the end makes the next press of the same key a new one.
    mapping->StartRebinding(action(name), nullptr, "", nullptr);
    press(key, device);
    seconds(0.15f);
    release(key, device);
  }
};

// ---------------------------------------------------------------- rebinding

TEST_F(Mapping, AKeyTakenBecomesTheBindingAndIsStored) {
  mapping->StartRebindingJump();
  EXPECT_TRUE(mapping->panelPress->activeSelf());
  EXPECT_FALSE(mapping->canvasGroup->interactable);
  // The action is off while the screen listens, so the key being chosen cannot also make it fire.
  EXPECT_FALSE(action("pular")->enabled());
  press("k");
  seconds(0.15f);
  EXPECT_EQ(path("pular"), "<Keyboard>/k");
  EXPECT_TRUE(action("pular")->enabled());
  EXPECT_FALSE(mapping->panelPress->activeSelf());
  EXPECT_TRUE(mapping->canvasGroup->interactable);
  EXPECT_EQ(stored("jogador.pular"), id("pular") + ":<Keyboard>/k");
  EXPECT_EQ(mapping->rebindingOperation, nullptr);
}

TEST_F(Mapping, RefusedControlsAreTakenBackAndTheWaitGoesOn) {
  struct Case {
    const char* layout;  // device to press it on; "" for the keyboard
    const char* control;
    const char* refusedPath;
  } cases[] = {
      {"", "w", "<Keyboard>/w"},
      {"", "d", "<Keyboard>/d"},
      {"", "uparrow", "<Keyboard>/upArrow"},
      {"", "leftarrow", "<Keyboard>/leftArrow"},
      {"Gamepad", "dpad/left", "<Gamepad>/dpad/left"},
      {"NPad", "dpad/down", "<NPad>/dpad/down"},
      {"HID::QIXIONG Wire PS4 Controller", "hat/up", "<HID::QIXIONG Wire PS4 Controller>/hat/up"},
  };
  // One wait serves all seven cases: a refusal does not end it, so the same operation must still
  // be there when j is accepted at the end. Pads are added case by case so that the control's path
  // carries that pad's own layout name.
  mapping->StartRebindingJump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusedPath);
    int device = 0;
    if (*c.layout) device = input().addDevice(c.layout)->id();
    press(c.control, device);
    seconds(0.15f);
    EXPECT_FALSE(action("pular")->bindings()[0].hasOverride()) << "taken back";
    EXPECT_TRUE(mapping->panelPress->activeSelf()) << "still waiting";
    EXPECT_FALSE(action("pular")->enabled());
    EXPECT_NE(mapping->rebindingOperation, nullptr);
    release(c.control, device);
  }
  EXPECT_TRUE(testutil::store().read("jogador.pular").missing()) << "nothing refused is stored";
  press("j");
  seconds(0.15f);
  EXPECT_EQ(path("pular"), "<Keyboard>/j");
}

TEST_F(Mapping, ARefusedControlPutsThePreviousOverrideBack) {
  // With an override already in place, taking the refused key back has to restore k and not the
  // default, both on the binding and in the store.
  rebind("pular", "k");
  mapping->StartRebindingJump();
  press("s");
  seconds(0.15f);
  EXPECT_EQ(path("pular"), "<Keyboard>/k");
  EXPECT_EQ(stored("jogador.pular"), id("pular") + ":<Keyboard>/k");
}

// Matching is by exact text, so a lower-case keyboard layout name gets past the list although the
// same key in its usual spelling is refused. A path with a semicolon is refused as well, because
// that character separates the stored items and such a path could not be read back.
TEST_F(Mapping, TheRefusedListIsExactTextAndCatchesTheSeparator) {
  EXPECT_EQ(ButtonMapping::refusedPaths().size(), 45u);
  for (const char* p : {"<Keyboard>/anyKey", "<Gamepad>/leftStick/right", "<Joystick>/stick/down",
                        "<SwitchProControllerHID>/dpad/up", "<HID::a;b>/button1"})
    EXPECT_TRUE(ButtonMapping::isRefused(p)) << p;
  for (const char* p : {"<DualShockGamepad>/dpad/up", "<XInputController>/dpad/up", "<keyboard>/w", "<Keyboard>/j"})
    EXPECT_FALSE(ButtonMapping::isRefused(p)) << p;
}

TEST_F(Mapping, TakingAnotherActionsKeyReturnsItToItsDefault) {
  // The key k goes from back to atacar. As back then has no override left, its stored key is
  // removed altogether.
  rebind("back", "k");
  ASSERT_EQ(path("back"), "<Keyboard>/k");
  rebind("atacar", "k");
  EXPECT_EQ(path("atacar"), "<Keyboard>/k");
  EXPECT_EQ(path("back"), "<Keyboard>/j") << "back to its default";
  EXPECT_TRUE(testutil::store().read("jogador.back").missing());
  EXPECT_EQ(mapping->currentBackKeyText->text, "") << "labels are hidden on this build";
}

// Only an override is taken away from another action. Here j is the default of back, so both
// actions answer to j afterwards.
TEST_F(Mapping, ADefaultBindingEqualToTheNewKeyIsLeftAlone) {
  rebind("atacar", "j");  // "back"'s own default
  EXPECT_EQ(path("atacar"), "<Keyboard>/j");
  EXPECT_EQ(path("back"), "<Keyboard>/j");
}

TEST_F(Mapping, LeavingTheScreenDuringTheWaitGivesTheActionBack) {
  // An override is set first, so the check after leaving can tell the previous binding from the
  // default.
  rebind("pular", "k");
  mapping->StartRebindingJump();
  controls->setActive(false);
  EXPECT_TRUE(action("pular")->enabled()) << "the player can still jump";
  EXPECT_EQ(path("pular"), "<Keyboard>/k");
  EXPECT_FALSE(mapping->panelPress->activeSelf());
  EXPECT_TRUE(mapping->canvasGroup->interactable);
  EXPECT_EQ(mapping->rebindingOperation, nullptr);
  press("l");
  seconds(0.15f);
  EXPECT_EQ(path("pular"), "<Keyboard>/k") << "no rebind runs any more";
}

TEST_F(Mapping, AFailedSaveIsAnErrorNotASave) {
  // A store that cannot write: its file is a folder.
  eng::KeyValueStore::closeShared();
  // The shared store is closed first so that holder gets the file. When the next line opens the
  // shared one again it finds the file taken and does not become persistent, so the save that
  // DefaultXbox makes has to fail.
  eng::KeyValueStore holder(data.storeFile());  // another program holds the file
  ASSERT_FALSE(testutil::store().persistent());
  mapping->DefaultXbox();
  EXPECT_TRUE(log.contains("the bindings were not saved"));
  EXPECT_FALSE(log.contains("bindings saved"));
}

// ---------------------------------------------------------------- layouts, reset, stored form

TEST_F(Mapping, ThePs4LayoutIsStoredAsFiveItemsAndReadsBackTheSame) {
  mapping->DefaultPs4();
  const std::string value = stored("jogador.pular");
  std::string expected;
  // Builds the stored form by hand: binding id, colon, control path, with a semicolon between
  // items, so five items and four semicolons.
  for (size_t i = 0; i < 5; ++i) expected += (i ? ";" : "") + id("pular", i) + ":" + kPs4Jump;
  EXPECT_EQ(value, expected);
  EXPECT_EQ(path("agarrao", 1), "<Joystick>/trigger") << "every binding answers to the layout's control";

  // With the overrides cleared, and the default seen again on the last binding, only the stored
  // text can bring the layout back.
  mapping->inputActions->removeAllBindingOverrides();
  ASSERT_EQ(path("pular", 4), "<DualShockGamepad>/buttonSouth");
  const int applied = ButtonMapping::loadOverrides(*mapping->inputActions);
  EXPECT_EQ(applied, overrideCount());
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(path("pular", i), kPs4Jump);
  EXPECT_TRUE(ButtonMapping::onlyLayoutOverrides(*mapping->inputActions));
}

TEST_F(Mapping, TheResetLeavesNoKeyOfTheEightActions) {
  mapping->DefaultDual();
  testutil::storeValue("jogador.confirm", "");  // another action without overrides
  mapping->OnDefaultPerformed();
  for (const char* name : ButtonMapping::kActionNames)
    EXPECT_TRUE(testutil::store().read(std::string("jogador.") + name).missing()) << name;
  EXPECT_TRUE(testutil::store().read("jogador.confirm").missing());
  EXPECT_EQ(path("agarrao"), "<Keyboard>/y");
}

TEST_F(Mapping, TheDefaultActionResets) {
  auto* reset = controls->addComponent<DefaultInput>();
  (void)reset;
  frames();
  mapping->DefaultXbox();
  tap("backspace");
  EXPECT_FALSE(action("pular")->bindings()[0].hasOverride());
}

TEST_F(Mapping, MixedOverridesAreNotALayout) {
  mapping->DefaultXbox();
  EXPECT_TRUE(ButtonMapping::onlyLayoutOverrides(*mapping->inputActions));
  // A single key of the player's own among the layout's controls is enough to make the answer
  // false.
  rebind("map", "k");
  EXPECT_FALSE(ButtonMapping::onlyLayoutOverrides(*mapping->inputActions));
}

// A damaged stored value: the good items apply, one warning names the key, the others
// keep their defaults, and the next save keeps the old text aside.
TEST_F(Mapping, DamagedStoredBindingsApplyWhatTheyCan) {
  // The good item is for binding 1 while the damaged pular items name binding 0, so the two can be
  // checked apart. In the mixed case x has no colon and the last item has no path, which leaves
  // one applied.
  const std::string good = id("pular", 1) + ":<Keyboard>/k";
  struct Case {
    const char* name;
    std::string value;
    int applied;
  } cases[] = {
      {"empty", "", 0},
      {"no colon", "garbage", 0},
      {"bad id", "1234:<Keyboard>/k", 0},
      {"unknown id", "00000000-0000-0000-0000-000000000000:<Keyboard>/k", 0},
      {"another action's id", id("atacar") + ":<Keyboard>/k", 0},
      {"unreadable path", id("pular") + ":keyboard k", 0},
      {"refused path", id("pular") + ":<Keyboard>/w", 0},
      {"good and bad", "x;" + good + ";" + id("pular") + ":", 1},
      {"very long", good + ";" + std::string(100000, ';') + std::string(50000, 'z'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Overrides and the kept copy are cleared first, or a result from the case before could pass
    // for this one.
    mapping->inputActions->removeAllBindingOverrides();
    testutil::store().remove("jogador.pular.damaged");
    testutil::storeValue("jogador.pular", c.value);
    eng::LogCapture seen;
    EXPECT_EQ(ButtonMapping::loadOverrides(*mapping->inputActions), c.applied);
    EXPECT_EQ(seen.count("jogador.pular"), 1) << "one warning naming the key";
    EXPECT_EQ(path("pular", 1), c.applied ? "<Keyboard>/k" : "<XInputController>/buttonSouth");
    EXPECT_EQ(path("pular", 0), "<Keyboard>/space");
    EXPECT_EQ(path("atacar"), "<Keyboard>/h");
    mapping->SaveRebindings();
    EXPECT_EQ(stored("jogador.pular.damaged"), c.value) << "kept before the key is rewritten";
    // The save writes only what was applied: the good item alone, without the damaged text around
    // it, or nothing.
    EXPECT_EQ(stored("jogador.pular"), c.applied ? good : "");
  }
}

TEST_F(Mapping, AValueFailingTheStoresCheckKeepsTheDefaults) {
  mapping->DefaultPs4();
  const std::string text = stored("jogador.pular");
  testutil::storeDamaged(data, "jogador.pular", text);
  const std::string damaged = testutil::store().read("jogador.pular").text;
  // Counted before the overrides are cleared. The layout gives pular five bindings and their
  // stored value is now rejected as a whole, so the load must return five fewer than this.
  const int all = overrideCount();
  mapping->inputActions->removeAllBindingOverrides();
  EXPECT_EQ(ButtonMapping::loadOverrides(*mapping->inputActions), all - 5);
  EXPECT_FALSE(action("pular")->bindings()[0].hasOverride());
  EXPECT_TRUE(action("atacar")->bindings()[0].hasOverride()) << "the other keys still apply";
  mapping->SaveRebindings();
  EXPECT_EQ(stored("jogador.pular.damaged"), damaged);
}

TEST_F(Mapping, TheOptionsApplyTheStoredBindingsAtTheirStart) {
  // Stored after the controls screen has started, so it is the start of the options that has to
  // apply it.
  testutil::storeValue("jogador.menu", id("menu") + ":<Keyboard>/k");
  startOptions();
  EXPECT_EQ(path("menu"), "<Keyboard>/k");
}

// ---------------------------------------------------------------- key labels

TEST_F(Mapping, KeyLabelsAreFilledThenHidden) {
  auto* go = rt.createObject("rotulo", canvas);
  // The object stays off while its fields are filled in, because the label does its work as it is
  // switched on: no frame is stepped before the checks.
  go->setActive(false);
  auto* key = go->addComponent<autotextKey>();
  key->text = rt.createObject("texto", canvas)->addComponent<eng::ui::Text>();
  key->iconJoy = rt.createObject("icone", canvas)->addComponent<eng::ui::Image>();
  key->shield = true;
  key->confirm = true;
  go->setActive(true);
  EXPECT_FALSE(key->text->gameObject().activeSelf());
  EXPECT_EQ(key->text->text, "");
  EXPECT_FALSE(key->iconJoy->gameObject().activeSelf());
  // Both shield and confirm are set, and shield comes first, which gives the action repair.
  EXPECT_EQ(key->chosen(), action("repair")) << "the first flag set chooses";
}

}  // namespace
