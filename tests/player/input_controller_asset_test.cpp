// The shipped input-actions asset "InputController": its maps, actions and default
// bindings, checked against the tables the game's controls are designed from.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_file.h"
#include "engine/engine.h"
#include "engine/input/input.h"

namespace {

using eng::InputActionType;

// Compares the loaded asset with two hand-written tables, one for actions with their plain
// bindings and one for the directional composites of movimento. The fixture loads the asset afresh
// for each test while capturing the log, so complaints during loading are seen. Structural tests
// walk maps, actions and bindings in order, another checks ids and control paths, and the last
// feeds a scripted key press through enabled actions. A change to the asset's order, names or
// paths therefore needs the same change in the tables.
struct ActionRow {
  const char* map;
  const char* name;
  InputActionType type;
  const char* controlType;
  // True in the tables for the two Value actions, movimento and pointer, and false for the
  // buttons.
  bool initialStateCheck;
  std::vector<std::string> bindings;  // plain bindings, in order
};

// One row stands for five consecutive bindings in the asset: the composite itself, then its up,
// down, left and right parts.
struct CompositeRow {
  const char* name;
  const char* up;
  const char* down;
  const char* left;
  const char* right;
};

// A std::string rather than a literal, so that Q + "/button3" in the table joins text.
const std::string Q = "<HID::QIXIONG Wire PS4 Controller>";

// Row order matters, since it is compared with the order of the actions in the asset. The
// movimento row has no plain bindings because its controls live in the composite table. Note that
// confirm and cancel do not use the same positions on every pad: on NPad confirm is buttonEast and
// cancel buttonSouth, the reverse of the XInputController rows.
const std::vector<ActionRow>& actionTable() {
  // Built on the first call, when Q is already initialized, and kept for the whole run, so the
  // returned reference stays valid.
  static const std::vector<ActionRow> rows = {
      {"jogador", "movimento", InputActionType::Value, "Vector2", true, {}},
      {"jogador", "pular", InputActionType::Button, "Button", false,
       {"<Keyboard>/space", "<XInputController>/buttonSouth", Q + "/button3", "<NPad>/buttonSouth",
        "<DualShockGamepad>/buttonSouth"}},
      {"jogador", "atacar", InputActionType::Button, "Button", false,
       {"<Keyboard>/h", "<XInputController>/buttonWest", Q + "/button4", "<NPad>/buttonWest",
        "<DualShockGamepad>/buttonWest"}},
      {"jogador", "agarrao", InputActionType::Button, "Button", false,
       {"<Keyboard>/y", "<XInputController>/buttonNorth", "<Joystick>/trigger", "<NPad>/buttonNorth",
        "<DualShockGamepad>/buttonNorth"}},
      {"jogador", "back", InputActionType::Button, "Button", false,
       {"<Keyboard>/j", "<XInputController>/buttonEast", Q + "/button2", "<NPad>/buttonEast",
        "<DualShockGamepad>/buttonEast"}},
      {"jogador", "map", InputActionType::Button, "Button", false,
       {"<Keyboard>/m", "<Gamepad>/select", Q + "/button9"}},
      {"jogador", "menu", InputActionType::Button, "Button", false,
       {"<Keyboard>/enter", "<Gamepad>/start", Q + "/button10"}},
      {"jogador", "exitmenu", InputActionType::Button, "Button", false, {"<Keyboard>/escape"}},
      {"jogador", "atributos", InputActionType::Button, "Button", false,
       {"<Keyboard>/t", "<DualShockGamepad>/leftShoulder", Q + "/button5", "<XInputController>/leftShoulder",
        "<NPad>/rightShoulder", "<NPad>/rightTrigger"}},
      {"jogador", "repair", InputActionType::Button, "Button", false,
       {"<Keyboard>/r", "<DualShockGamepad>/rightShoulder", Q + "/button6", "<XInputController>/rightShoulder",
        "<NPad>/leftShoulder", "<NPad>/leftTrigger"}},
      {"jogador", "confirm", InputActionType::Button, "Button", false,
       {"<Keyboard>/space", "<XInputController>/buttonSouth", Q + "/button2", "<NPad>/buttonEast",
        "<DualShockGamepad>/buttonSouth"}},
      {"jogador", "cancel", InputActionType::Button, "Button", false,
       {"<Keyboard>/leftAlt", "<XInputController>/buttonEast", Q + "/button3", "<NPad>/buttonSouth",
        "<DualShockGamepad>/buttonEast"}},
      {"jogador", "removeslot", InputActionType::Button, "Button", false,
       {"<Keyboard>/r", "<XInputController>/buttonNorth", Q + "/button4", "<NPad>/buttonNorth",
        "<DualShockGamepad>/buttonNorth"}},
      {"jogador", "conquista", InputActionType::Button, "Button", false, {"<Keyboard>/delete"}},
      {"UI", "pointer", InputActionType::Value, "Vector2", true, {"<Pointer>/position", "<Touchscreen>/position"}},
      {"UI", "mouseClick", InputActionType::Button, "Button", false, {"<Mouse>/leftButton", "<Touchscreen>/Press"}},
  };
  return rows;
}

// Names are compared letter for letter with the asset, so unusual spellings such as "WSD" or
// "sitch normal" are part of the expectation and cannot be tidied here alone.
const std::vector<CompositeRow>& movimentoComposites() {
  static const std::vector<CompositeRow> rows = {
      {"setas", "<Keyboard>/upArrow", "<Keyboard>/downArrow", "<Keyboard>/leftArrow", "<Keyboard>/rightArrow"},
      {"WSD", "<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d"},
      {"Gamepad", "<Gamepad>/dpad/up", "<Gamepad>/dpad/down", "<Gamepad>/dpad/left", "<Gamepad>/dpad/right"},
      {"joystick setas", "<HID::QIXIONG Wire PS4 Controller>/hat/up", "<HID::QIXIONG Wire PS4 Controller>/hat/down",
       "<HID::QIXIONG Wire PS4 Controller>/hat/left", "<HID::QIXIONG Wire PS4 Controller>/hat/right"},
      {"joystick analogico", "<Joystick>/stick/up", "<Joystick>/stick/down", "<Joystick>/stick/left",
       "<Joystick>/stick/right"},
      {"joystick analogico2", "<Gamepad>/leftStick/up", "<Gamepad>/leftStick/down", "<Gamepad>/leftStick/left",
       "<Gamepad>/leftStick/right"},
      {"witch pro direct pad", "<NPad>/dpad/up", "<NPad>/dpad/down", "<NPad>/dpad/left", "<NPad>/dpad/right"},
      {"switch pro analogic", "<NPad>/leftStick/up", "<NPad>/leftStick/down", "<NPad>/leftStick/left",
       "<NPad>/leftStick/right"},
      {"sitch normal", "<SwitchProControllerHID>/dpad/up", "<SwitchProControllerHID>/dpad/down",
       "<SwitchProControllerHID>/dpad/left", "<SwitchProControllerHID>/dpad/right"},
      {"ps5 DualSense", "<PS5DualSenseGamepad>/dpad/up", "<PS5DualSenseGamepad>/dpad/down",
       "<PS5DualSenseGamepad>/dpad/left", "<PS5DualSenseGamepad>/dpad/right"},
      {"DualSense HID", "<DualSenseGamepadHID>/dpad/up", "<DualSenseGamepadHID>/dpad/down",
       "<DualSenseGamepadHID>/dpad/left", "<DualSenseGamepadHID>/dpad/right"},
      {"Playstation", "<DualShockGamepad>/dpad/up", "<DualShockGamepad>/dpad/down", "<DualShockGamepad>/dpad/left",
       "<DualShockGamepad>/dpad/right"},
  };
  return rows;
}

// The log capture is a member declared ahead of the asset and exists before the constructor body
// loads it; otherwise loading warnings would go unnoticed.
struct InputControllerAsset : testing::Test {
  eng::Runtime rt;
  eng::LogCapture log;
  std::shared_ptr<eng::InputActionAsset> asset;
  InputControllerAsset() {
    // The root has to be set first, because the load below finds the asset by its bare name.
    eng::assetfile::setRoot(ASSETS_DIR);
    asset = eng::InputActionAsset::load("InputController");
  }
};

TEST_F(InputControllerAsset, LoadsWithoutComplaint) {
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
  // Fatal on purpose: the two lines below index into the list.
  ASSERT_EQ(asset->maps().size(), 2u);
  EXPECT_EQ(asset->maps()[0]->name(), "jogador");
  EXPECT_EQ(asset->maps()[1]->name(), "UI");
}

// Every action of the tables, in order, with its type and plain bindings; nothing else
// apart from "default", which the rebinding screen's reset needs.
TEST_F(InputControllerAsset, ActionsAndButtonBindingsMatchTheTables) {
  // Filled separately, one from the table and one from the asset, so that a missing, extra or
  // moved action shows up in a single comparison.
  std::vector<std::string> expectedOrder, actualOrder;
  for (const auto& row : actionTable()) {
    SCOPED_TRACE(row.name);
    expectedOrder.push_back(std::string(row.map) + "/" + row.name);
    eng::InputActionMap* map = asset->findActionMap(row.map);
    // A missing map or action ends the test here, before the pointer is used.
    ASSERT_TRUE(map);
    eng::InputAction* a = map->findAction(row.name);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->type(), row.type);
    EXPECT_EQ(a->expectedControlType(), row.controlType);
    EXPECT_EQ(a->initialStateCheck(), row.initialStateCheck);
    // Its bindings are composites and would fail the plain-binding check below; a test of their
    // own covers them.
    if (std::string(row.name) == "movimento") continue;
    std::vector<std::string> paths;
    for (const auto& b : a->bindings()) {
      EXPECT_FALSE(b.isComposite || b.isPartOfComposite);
      paths.push_back(b.path);
    }
    // Compares whole lists, so the order of the bindings counts as well as their paths.
    EXPECT_EQ(paths, row.bindings);
  }
  for (const auto& m : asset->maps())
    for (const auto& a : m->actions())
      if (a->name() != "default") actualOrder.push_back(m->name() + "/" + a->name());
  EXPECT_EQ(actualOrder, expectedOrder);

  // Looked up by name alone, without a map prefix. It has no table row, so its paths are left open
  // and it must merely be a button with at least one binding.
  eng::InputAction* reset = asset->findAction("default");
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->type(), InputActionType::Button);
  EXPECT_FALSE(reset->bindings().empty());
}

TEST_F(InputControllerAsset, MovimentoHasTheTwelveCompositesInOrder) {
  eng::InputAction* a = asset->findAction("jogador/movimento");
  ASSERT_TRUE(a);
  const auto& b = a->bindings();
  // Twelve composites of five give 60 bindings. This must hold before the loop computes indices
  // from it.
  ASSERT_EQ(b.size(), movimentoComposites().size() * 5);
  for (size_t i = 0; i < movimentoComposites().size(); ++i) {
    const CompositeRow& row = movimentoComposites()[i];
    SCOPED_TRACE(row.name);
    // Each group starts at a multiple of five: for i = 2 the composite is at 10 and its parts are
    // at 11 to 14.
    const eng::InputBinding& c = b[i * 5];
    EXPECT_TRUE(c.isComposite);
    EXPECT_EQ(c.name, row.name);
    // A composite's path names its kind, not a control on a device.
    EXPECT_EQ(c.path, "2DVector");
    // The array order is the order the parts must have in the asset.
    const char* parts[4][2] = {{"up", row.up}, {"down", row.down}, {"left", row.left}, {"right", row.right}};
    for (size_t k = 0; k < 4; ++k) {
      const eng::InputBinding& p = b[i * 5 + 1 + k];
      EXPECT_TRUE(p.isPartOfComposite);
      EXPECT_EQ(p.name, parts[k][0]);
      EXPECT_EQ(p.path, parts[k][1]);
    }
  }
}

// Stored rebinding overrides name bindings by id, so every action and binding carries
// its own, and every path names a control this host can read.
TEST_F(InputControllerAsset, EveryActionAndBindingHasItsOwnIdAndAReadablePath) {
  // One set for both kinds of id, so an action sharing an id with a binding fails too, not just
  // two bindings.
  std::set<std::string> seen;
  int bindings = 0;
  for (const auto& m : asset->maps())
    for (const auto& a : m->actions()) {
      EXPECT_TRUE(eng::isBindingId(a->id())) << a->name();
      // insert() reports false in second when the id was already there.
      EXPECT_TRUE(seen.insert(a->id()).second) << "duplicate id of " << a->name();
      for (const auto& b : a->bindings()) {
        ++bindings;
        EXPECT_TRUE(eng::isBindingId(b.id)) << b.path;
        EXPECT_TRUE(seen.insert(b.id).second) << "duplicate id of " << b.path;
        // The id must also lead back to a binding through the asset's own lookup, the way an
        // override is matched.
        EXPECT_TRUE(asset->findBinding(b.id)) << b.path;
        // The composite's path is "2DVector", which has no device layout to parse; its parts are
        // checked on their own turns.
        if (b.isComposite) continue;
        eng::ControlPath p;
        // Fatal because p is filled by this call and read below. The same goes for kind, which
        // layoutKind sets.
        ASSERT_TRUE(eng::ControlPath::parse(b.path, p)) << b.path;
        eng::DeviceKind kind;
        if (p.layout == "Pointer") continue;  // a family of mouse and touchscreen
        ASSERT_TRUE(eng::layoutKind(p.layout, kind)) << b.path;
        EXPECT_TRUE(eng::kindHasControl(kind, p.controlKey)) << b.path;
      }
    }
  // The twelve composites of five, the plain bindings of the tables and the reset's own.
  size_t plain = 0;
  // The table's plain bindings add up to 59, so the expected total is 60 + 59 = 119 plus those of
  // the reset action. A binding outside the tables would break the sum.
  for (const auto& row : actionTable()) plain += row.bindings.size();
  EXPECT_EQ(static_cast<size_t>(bindings),
            movimentoComposites().size() * 5 + plain + asset->findAction("default")->bindings().size());
}

// Both consumers of a shared control hear it: space is both jump and confirm.
TEST_F(InputControllerAsset, ASharedControlDrivesBothItsActions) {
  eng::ScriptedInput script;
  script.attach();
  int jumps = 0, confirms = 0;
  // The two actions are enabled one by one, leaving the rest of the asset out of this test.
  for (const char* n : {"pular", "confirm"}) asset->findAction(n)->enable();
  // The callbacks write to local counters by reference, so no input may be processed once this
  // test body has ended.
  asset->findAction("pular")->onPerformed(nullptr, [&](const eng::InputCallbackContext&) { ++jumps; });
  asset->findAction("confirm")->onPerformed(nullptr, [&](const eng::InputCallbackContext&) { ++confirms; });
  script.press(2, "<Keyboard>/space");
  rt.stepFrames(3);
  // Exactly one each: the first action does not use up the press, and the further frames do not
  // repeat it.
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(confirms, 1);
}

}  // namespace
