/*
 * Turns control path text such as "<Gamepad>/dpad/up" into a layout and a control, and answers
 * questions about both from fixed tables. ControlPath::parse keeps the spelling as written beside
 * lower-case keys; kindHasControl and canonicalControlName compare exactly, so they need the
 * lower-case form. Device knowledge starts in layoutFamilies: layoutKind reads the ends of its
 * list to choose a kind, and kindHasControl then says which controls that kind has. The tables are
 * built on first use and stay constant afterwards.
 */
#include "engine/input/control_path.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "engine/log/log.h"

namespace eng {
namespace {

constexpr std::string_view kHidPrefix = "hid::";

bool isDirection(std::string_view s) { return s == "up" || s == "down" || s == "left" || s == "right"; }

// "stick" + "/up" etc., and the 2D control itself; axes when withAxes.
bool isTwoDControl(std::string_view key, std::string_view base, bool withAxes) {
  if (key == base) return true;
  // The size test comes first so that key[base.size()] is in range and something follows the
  // slash. With base "leftstick", "leftstick/" is too short and "leftstickpress" fails because 'p'
  // stands where '/' must be.
  if (key.size() <= base.size() + 1 || key.substr(0, base.size()) != base || key[base.size()] != '/')
    return false;
  std::string_view rest = key.substr(base.size() + 1);
  return isDirection(rest) || (withAxes && (rest == "x" || rest == "y"));
}

bool isNumberedButton(std::string_view key, int lowest) {
  if (key.size() <= 6 || key.substr(0, 6) != "button") return false;
  int n = 0;
  for (char c : key.substr(6)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    // Stopping above 99 also keeps n from overflowing on a long run of digits: "button100" is
    // refused at its third digit.
    if (n > 99) return false;
  }
  return n >= lowest;
}

const std::unordered_set<std::string>& keyboardKeySet() {
  static const std::unordered_set<std::string> s = [] {
    std::unordered_set<std::string> k;
    for (const auto& n : keyboardKeyNames()) k.insert(toLowerAscii(n));
    // "anykey" is accepted as a control but is not in keyboardKeyNames, which lists single keys.
    k.insert("anykey");
    return k;
  }();
  return s;
}

// Makes display words from one path segment by splitting at capitals and before digits:
// "leftShoulder" gives "Left Shoulder". The table covers names that this splitting would get wrong
// or that may arrive without capitals, such as "pageup".
std::string titleWords(std::string_view seg) {
  static const std::unordered_map<std::string, std::string> special = {
      {"dpad", "D-Pad"}, {"anykey", "Any Key"}, {"backquote", "Backquote"},
      {"leftctrl", "Left Ctrl"}, {"rightctrl", "Right Ctrl"}, {"pageup", "Page Up"},
      {"pagedown", "Page Down"}, {"capslock", "Caps Lock"}, {"numlock", "Num Lock"},
      {"printscreen", "Print Screen"}, {"scrolllock", "Scroll Lock"}};
  std::string low = toLowerAscii(seg);
  if (auto it = special.find(low); it != special.end()) return it->second;
  // A digit key shows just its digit, so "digit1" reads "1". A bare "digit" is too short for this
  // and goes through the word splitting.
  if (low.size() > 5 && low.substr(0, 5) == "digit") return std::string(seg.substr(5));
  std::string out;
  size_t wordStart = 0;
  for (size_t i = 0; i < seg.size(); ++i) {
    char c = seg[i];
    bool boundary = false;
    if (i > 0) {
      char p = seg[i - 1];
      if (std::isupper(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(p)))
        boundary = true;
      // "button5" reads "Button 5", but "f1" stays "F1".
      if (std::isdigit(static_cast<unsigned char>(c)) && std::isalpha(static_cast<unsigned char>(p)) &&
          i - wordStart > 1)
        boundary = true;
    }
    if (boundary) {
      out += ' ';
      // The word start is moved before the character is written, so the line below capitalises it.
      // In "numpad0" the boundary falls at index 6 and the result is "Numpad 0".
      wordStart = i;
    }
    out += (i == wordStart) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
  }
  return out;
}

}  // namespace

std::string toLowerAscii(std::string_view s) {
  std::string r(s);
  // The cast matters for bytes above 127: where char is signed they are negative, and std::tolower
  // is undefined for such values.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// All checks run before the first write to out, so a failed parse leaves it as it was. In
// "<Gamepad>/dpad/up" the '>' is at 8, so the layout is the 7 characters from 1 and the control
// starts at 10.
bool ControlPath::parse(std::string_view text, ControlPath& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = eng::str(eng::quoteText(text), " is not a control path (", why, ")");
    return false;
  };
  if (text.empty() || text.front() != '<') return fail("it must start with <Layout>");
  size_t close = text.find('>');
  if (close == std::string_view::npos) return fail("no closing '>'");
  if (close == 1) return fail("empty layout");
  if (close + 1 >= text.size() || text[close + 1] != '/') return fail("no '/' after the layout");
  // The check above proved that text[close + 1] exists, so close + 2 is at most the size and
  // substr cannot throw; "<Gamepad>/" gives an empty control.
  std::string_view control = text.substr(close + 2);
  if (control.empty()) return fail("no control after the layout");
  if (control.back() == '/' || control.find("//") != std::string_view::npos) return fail("empty control name");
  // Only the control is held to this. A layout may contain spaces, as product names after "HID::"
  // do.
  for (char c : control)
    if (std::isspace(static_cast<unsigned char>(c)) || c == '<' || c == '>') return fail("bad control name");
  out.layout = std::string(text.substr(1, close - 1));
  out.control = std::string(control);
  out.layoutKey = toLowerAscii(out.layout);
  out.controlKey = toLowerAscii(out.control);
  return true;
}

std::vector<std::string> layoutFamilies(std::string_view layout) {
  // Each list must end with its broadest family, because layoutKind takes the device kind from the
  // last entry.
  static const std::unordered_map<std::string, std::vector<std::string>> table = {
      {"keyboard", {"Keyboard"}},
      {"mouse", {"Mouse", "Pointer"}},
      {"touchscreen", {"Touchscreen", "Pointer"}},
      {"gamepad", {"Gamepad"}},
      {"xinputcontroller", {"XInputController", "Gamepad"}},
      {"dualshockgamepad", {"DualShockGamepad", "Gamepad"}},
      {"dualsensegamepadhid", {"DualSenseGamepadHID", "PS5DualSenseGamepad", "DualShockGamepad", "Gamepad"}},
      {"ps5dualsensegamepad", {"PS5DualSenseGamepad", "DualShockGamepad", "Gamepad"}},
      {"switchprocontrollerhid", {"SwitchProControllerHID", "Gamepad"}},
      {"npad", {"NPad", "Gamepad"}},
      {"joystick", {"Joystick"}},
  };
  std::string key = toLowerAscii(layout);
  // Product names cannot be listed ahead, so a name with at least one character after the prefix
  // counts as a joystick. The test uses the lower-case key, but the layout is returned as written.
  if (key.size() > kHidPrefix.size() && key.substr(0, kHidPrefix.size()) == kHidPrefix)
    return {std::string(layout), "Joystick"};
  auto it = table.find(key);
  return it == table.end() ? std::vector<std::string>{} : it->second;
}

bool layoutKind(std::string_view layout, DeviceKind& kind) {
  auto fam = layoutFamilies(layout);
  if (fam.empty()) return false;
  // Mouse and Touchscreen both end in "Pointer", so for those two the first entry decides. An
  // unknown layout has returned already, with kind left untouched.
  const std::string& base = fam.back();
  if (base == "Keyboard") kind = DeviceKind::Keyboard;
  else if (base == "Gamepad") kind = DeviceKind::Gamepad;
  else if (base == "Joystick") kind = DeviceKind::Joystick;
  else if (fam.front() == "Mouse") kind = DeviceKind::Mouse;
  else kind = DeviceKind::Touchscreen;
  return true;
}

// Compares exactly, so a key that still has capitals, such as "buttonSouth", is not found.
bool kindHasControl(DeviceKind kind, std::string_view key) {
  switch (kind) {
    case DeviceKind::Keyboard:
      return keyboardKeySet().count(std::string(key)) > 0;
    case DeviceKind::Mouse:
      return key == "leftbutton" || key == "rightbutton" || key == "middlebutton" ||
             isTwoDControl(key, "position", true);
    case DeviceKind::Touchscreen:
      return key == "press" || isTwoDControl(key, "position", true);
    case DeviceKind::Gamepad: {
      static const std::unordered_set<std::string> buttons = {
          "buttonsouth", "buttoneast", "buttonwest", "buttonnorth", "leftshoulder", "rightshoulder",
          "lefttrigger", "righttrigger", "start", "select", "leftstickpress", "rightstickpress"};
      // The d-pad has directions but no axes: "dpad/x" is refused while "leftstick/x" is accepted.
      return buttons.count(std::string(key)) > 0 || isTwoDControl(key, "dpad", false) ||
             isTwoDControl(key, "leftstick", true) || isTwoDControl(key, "rightstick", true);
    }
    case DeviceKind::Joystick:
      // Numbered buttons run from "button1" to "button99". The hat, like the d-pad, has no axes.
      return key == "trigger" || isNumberedButton(key, 1) || isTwoDControl(key, "stick", true) ||
             isTwoDControl(key, "hat", false);
  }
  return false;
}

const std::vector<std::string>& keyboardKeyNames() {
  // The spelling here is what canonicalControlName gives back, and keyboardKeySet takes its
  // lower-case form, so a name added to this list is known to both.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.push_back(str("digit", c));
    for (char c = '0'; c <= '9'; ++c) n.push_back(str("numpad", c));
    for (int i = 1; i <= 12; ++i) n.push_back(str("f", i));
    for (const char* k :
         {"space", "enter", "tab", "backquote", "quote", "semicolon", "comma", "period", "slash",
          "backslash", "leftBracket", "rightBracket", "minus", "equals", "upArrow", "downArrow",
          "leftArrow", "rightArrow", "leftShift", "rightShift", "leftAlt", "rightAlt", "leftCtrl",
          "rightCtrl", "leftMeta", "rightMeta", "contextMenu", "escape", "backspace", "pageDown",
          "pageUp", "home", "end", "insert", "delete", "capsLock", "numLock", "printScreen",
          "scrollLock", "pause", "numpadEnter", "numpadDivide", "numpadMultiply", "numpadPlus",
          "numpadMinus", "numpadPeriod", "numpadEquals"})
      n.emplace_back(k);
    return n;
  }();
  return names;
}

std::string canonicalControlName(std::string_view key) {
  static const std::unordered_map<std::string, std::string> names = [] {
    std::unordered_map<std::string, std::string> m;
    for (const auto& k : keyboardKeyNames()) m[toLowerAscii(k)] = k;
    for (const char* n : {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder",
                          "rightShoulder", "leftTrigger", "rightTrigger", "leftStickPress",
                          "rightStickPress", "leftStick", "rightStick", "leftButton", "rightButton",
                          "middleButton", "Press", "anyKey"})
      m[toLowerAscii(n)] = n;
    return m;
  }();
  std::string out;
  size_t start = 0;
  // The bound is <= so that the last part is handled too: for "dpad/up", of size 7, start goes 0,
  // 5, 8 and then stops. A part missing from the table is copied unchanged.
  while (start <= key.size()) {
    size_t end = key.find('/', start);
    if (end == std::string_view::npos) end = key.size();
    std::string part(key.substr(start, end - start));
    if (!out.empty()) out += '/';
    auto it = names.find(part);
    out += it == names.end() ? part : it->second;
    start = end + 1;
  }
  return out;
}

std::string controlPathToText(std::string_view text, bool omitDevice) {
  ControlPath p;
  if (!ControlPath::parse(text, p)) return std::string(text);
  std::string out;
  size_t start = 0;
  // Walks control rather than controlKey because titleWords needs the capitals: "leftshoulder"
  // would come out as one word. "dpad/up" becomes "D-Pad/Up".
  while (start <= p.control.size()) {
    size_t end = p.control.find('/', start);
    if (end == std::string::npos) end = p.control.size();
    if (!out.empty()) out += '/';
    out += titleWords(std::string_view(p.control).substr(start, end - start));
    start = end + 1;
  }
  if (!omitDevice) out += " [" + p.layout + "]";
  return out;
}

}  // namespace eng
