#pragma once
// Control paths: "<Layout>/control", e.g. "<Keyboard>/space", "<Gamepad>/dpad/up",
// "<HID::QIXIONG Wire PS4 Controller>/button3", "<Touchscreen>/Press".
//
// The layout names a device layout or a family of layouts: every device belongs to its
// own layout and to the families it derives from, so "<Gamepad>/buttonSouth" matches
// every gamepad while "<XInputController>/buttonSouth" matches only Xbox pads. Layout
// and control names compare without regard to case. "<*>" matches any device.
//
// Layout families (most specific first):
//   Keyboard                                     Mouse, Pointer
//   Touchscreen, Pointer                         Gamepad
//   XInputController, Gamepad                    DualShockGamepad, Gamepad
//   DualSenseGamepadHID, PS5DualSenseGamepad, DualShockGamepad, Gamepad
//   PS5DualSenseGamepad, DualShockGamepad, Gamepad
//   SwitchProControllerHID, Gamepad              NPad, Gamepad
//   Joystick                                     HID::<product name>, Joystick
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class DeviceKind { Keyboard, Mouse, Touchscreen, Gamepad, Joystick };

struct ControlPath {
  std::string layout;      // as written, without the angle brackets
  std::string control;     // as written, e.g. "dpad/up"
  std::string layoutKey;   // lower case
  std::string controlKey;  // lower case

  // Parses a path; on failure returns false and says why.
  static bool parse(std::string_view text, ControlPath& out, std::string* error = nullptr);
  std::string str() const { return "<" + layout + ">/" + control; }
};

std::string toLowerAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// The layout and the families it derives from, most specific first; empty for a layout
// this host does not know (HID::<name> layouts are always known).
std::vector<std::string> layoutFamilies(std::string_view layout);
// The kind of device a layout describes; false for an unknown layout.
bool layoutKind(std::string_view layout, DeviceKind& kind);

// Whether a device of that kind has the control (lower case), e.g. "dpad/up" on a gamepad.
bool kindHasControl(DeviceKind kind, std::string_view controlKey);
// The usual spelling of a lower-case control name ("leftstick/up" -> "leftStick/up").
std::string canonicalControlName(std::string_view controlKey);
// The keyboard's key names as used in paths ("space", "upArrow", "a", "digit1", ...).
const std::vector<std::string>& keyboardKeyNames();

// Human-readable text of a path: "Space", "Button South", "Left Shoulder", "Up Arrow",
// "D-Pad/Up", "Button 5"; with the device kept: "Button South [XInputController]".
// A text that is not a control path is returned as it is.
std::string controlPathToText(std::string_view path, bool omitDevice = true);

}  // namespace eng
