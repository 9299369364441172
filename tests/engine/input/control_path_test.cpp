// Control paths: parsing, layout families and human-readable text.
#include <gtest/gtest.h>

#include "engine/input/control_path.h"
#include "engine/input/input_device.h"

namespace {

// Matching runs one way, from the layout a path asks for to the layout a device has. Swapped pairs
// therefore need rows of their own: DualShockGamepad accepts a DualSenseGamepadHID, but not the
// reverse.
struct FamilyCase {
  const char* pathLayout;
  const char* deviceLayout;
  bool matches;
};

}  // namespace

// A generic layout matches every device of its family; a family layout only its own.
TEST(ControlPath, FamilyMatching) {
  const FamilyCase cases[] = {
      {"Gamepad", "XInputController", true},
      {"Gamepad", "DualShockGamepad", true},
      {"Gamepad", "DualSenseGamepadHID", true},
      {"Gamepad", "SwitchProControllerHID", true},
      {"Gamepad", "NPad", true},
      {"XInputController", "XInputController", true},
      {"XInputController", "DualShockGamepad", false},
      {"DualShockGamepad", "XInputController", false},
      {"DualShockGamepad", "DualSenseGamepadHID", true},  // a DualSense also answers the PS4 layout
      {"PS5DualSenseGamepad", "DualSenseGamepadHID", true},
      {"DualSenseGamepadHID", "DualShockGamepad", false},
      {"NPad", "SwitchProControllerHID", false},
      {"SwitchProControllerHID", "NPad", false},
      {"Gamepad", "Keyboard", false},
      {"Joystick", "HID::QIXIONG Wire PS4 Controller", true},
      {"HID::QIXIONG Wire PS4 Controller", "HID::QIXIONG Wire PS4 Controller", true},
      {"hid::qixiong wire ps4 controller", "HID::QIXIONG Wire PS4 Controller", true},
      {"HID::Other Stick", "HID::QIXIONG Wire PS4 Controller", false},
      {"Joystick", "Gamepad", false},
      {"Pointer", "Mouse", true},
      {"Pointer", "Touchscreen", true},
      {"Mouse", "Touchscreen", false},
      {"keyboard", "Keyboard", true},
      {"*", "XInputController", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pathLayout) + " on " + c.deviceLayout);
    eng::DeviceKind kind;
    // Asserted because kind has no initial value and the device below is built from it.
    ASSERT_TRUE(eng::layoutKind(c.deviceLayout, kind));
    eng::InputDevice d(1, c.deviceLayout, c.deviceLayout, kind);
    EXPECT_EQ(d.isA(c.pathLayout), c.matches);
  }
  eng::DeviceKind kind;
  EXPECT_FALSE(eng::layoutKind("Steering Wheel", kind));
  EXPECT_TRUE(eng::layoutKind("HID::QIXIONG Wire PS4 Controller", kind));
  EXPECT_EQ(kind, eng::DeviceKind::Joystick);
}

TEST(ControlPath, HumanReadableText) {
  // Camel case is split into words, a slash stays between the parts of a control, and the word
  // "digit" is dropped. Text that does not parse as a path comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"<Keyboard>/space", "Space"},
      {"<Keyboard>/upArrow", "Up Arrow"},
      {"<Keyboard>/leftAlt", "Left Alt"},
      {"<Keyboard>/h", "H"},
      {"<Keyboard>/digit1", "1"},
      {"<Keyboard>/f12", "F12"},
      {"<Keyboard>/numpad4", "Numpad 4"},
      {"<Gamepad>/buttonSouth", "Button South"},
      {"<DualShockGamepad>/leftShoulder", "Left Shoulder"},
      {"<XInputController>/buttonEast", "Button East"},
      {"<NPad>/dpad/up", "D-Pad/Up"},
      {"<Gamepad>/leftStick/left", "Left Stick/Left"},
      {"<HID::QIXIONG Wire PS4 Controller>/button5", "Button 5"},
      {"<Joystick>/trigger", "Trigger"},
      {"<Mouse>/leftButton", "Left Button"},
      {"<Touchscreen>/Press", "Press"},
      {"not a path", "not a path"},
  };
  for (const auto& [path, text] : cases) EXPECT_EQ(eng::controlPathToText(path), text) << path;
  // Passing false adds the layout in brackets; by default it is left out.
  EXPECT_EQ(eng::controlPathToText("<XInputController>/buttonSouth", false), "Button South [XInputController]");
}

TEST(ControlPath, Parsing) {
  eng::ControlPath p;
  ASSERT_TRUE(eng::ControlPath::parse("<HID::QIXIONG Wire PS4 Controller>/hat/up", p));
  EXPECT_EQ(p.layout, "HID::QIXIONG Wire PS4 Controller");
  EXPECT_EQ(p.control, "hat/up");
  EXPECT_EQ(p.controlKey, "hat/up");
  ASSERT_TRUE(eng::ControlPath::parse("<Touchscreen>/Press", p));
  // control keeps the spelling of the path, while controlKey is its lower-case form.
  EXPECT_EQ(p.controlKey, "press");
  // In turn: empty text, no brackets, no slash, empty layout, empty control, unclosed bracket,
  // empty middle part and a space in the control. Spaces are refused only after the layout, as the
  // HID path above shows.
  for (const char* bad : {"", "Keyboard/space", "<Keyboard>space", "<>/space", "<Keyboard>/", "<Keyboard",
                          "<Keyboard>/a//b", "<Keyboard>/a b"}) {
    std::string why;
    EXPECT_FALSE(eng::ControlPath::parse(bad, p, &why)) << bad;
    EXPECT_NE(why.find("is not a control path"), std::string::npos) << bad;
  }
}

// Drift reads 0, an axis at its end reads exactly ±1, and nothing between is rescaled.
TEST(ControlPath, StickDeadZone) {
  EXPECT_EQ(eng::applyStickDeadZone({0.12f, 0}), eng::Vec2(0, 0));
  // The inner zone goes by the length of the stick vector, not by axis. This one is about 0.120
  // long and reads as zero, while 0.1, 0.1 further down is about 0.141 long and passes unchanged.
  EXPECT_EQ(eng::applyStickDeadZone({0.08f, -0.09f}), eng::Vec2(0, 0));
  EXPECT_EQ(eng::applyStickDeadZone({0.93f, 0}).x, 1.0f);
  EXPECT_EQ(eng::applyStickDeadZone({0, -1}).y, -1.0f);
  EXPECT_EQ(eng::applyStickDeadZone({0.51f, 0}).x, 0.51f);
  EXPECT_EQ(eng::applyStickDeadZone({0.1f, 0.1f}), eng::Vec2(0.1f, 0.1f));  // long enough together
  // The outer end goes by axis: x snaps to -1 while y keeps its 0.4. That is why 0.6, 0.6 stays as
  // it is although it is about 0.85 long.
  EXPECT_EQ(eng::applyStickDeadZone({-0.95f, 0.4f}), eng::Vec2(-1, 0.4f));
  EXPECT_EQ(eng::applyStickDeadZone({0.6f, 0.6f}), eng::Vec2(0.6f, 0.6f));
}
