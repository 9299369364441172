#pragma once
// Input devices and the state of their controls.
//
// A device holds one value per leaf control, by lower-case name: keys and buttons read
// 0 or 1 (triggers 0..1), "dpad/up" and the other directions 0 or 1, sticks their x and
// y in -1..1 and their four directions as the positive part of each axis. 2D controls
// ("leftStick", "dpad", "position") read as vectors.
//
// Sticks ("leftStick", "rightStick", a joystick's "stick") pass a dead zone: a tilt
// shorter than 0.125 reads 0 (a resting stick's drift), an axis at 0.925 or more reads
// exactly ±1 (a worn stick at its end), and every other value passes as it is. No value
// is rescaled, so whatever rounds a stick's value rounds the tilt of the hand.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/control_path.h"
#include "engine/object/math.h"

namespace eng {

struct ControlChange {
  std::string control;  // lower case leaf name
  float before = 0;
  float after = 0;
};

class InputDevice {
 public:
  static constexpr float kStickDeadZoneMin = 0.125f;
  static constexpr float kStickDeadZoneMax = 0.925f;

  InputDevice(int id, std::string layout, std::string name, DeviceKind kind);

  int id() const { return id_; }
  // The product name ("Xbox One Controller", "Keyboard").
  const std::string& name() const { return name_; }
  // The most specific layout ("XInputController", "HID::QIXIONG Wire PS4 Controller").
  const std::string& layout() const { return layout_; }
  // The layout and its families, most specific first.
  const std::vector<std::string>& families() const { return families_; }
  DeviceKind kind() const { return kind_; }
  bool connected() const { return connected_; }
  bool isGamepad() const { return kind_ == DeviceKind::Gamepad; }
  // Whether the device is of that layout or family (case ignored; "*" matches all).
  bool isA(std::string_view layoutOrFamily) const;
  // The same for a lower-case name, without folding case again.
  bool isALower(const std::string& layoutKey) const;
  bool hasControl(std::string_view controlKey) const { return kindHasControl(kind_, controlKey); }

  // Current values; controls the device lacks read 0.
  float read(const std::string& controlKey) const;
  Vec2 readVec2(const std::string& controlKey) const;
  // Leaf controls currently at or above the threshold (for "any key" and rebinding).
  std::vector<std::string> actuatedControls(float threshold) const;

  // Rumble: low- and high-frequency motor speeds in 0..1. Only gamepads rumble.
  float lowMotorSpeed() const { return lowMotor_; }
  float highMotorSpeed() const { return highMotor_; }
  void setMotorSpeeds(float low, float high);
  void resetHaptics() { setMotorSpeeds(0, 0); }
  // Told when the motor speeds change (the SDL source drives the real motors).
  std::function<void(InputDevice&)> motorSink;

  // State changes, as the input system applies events. Each appends the leaf controls
  // whose value changed.
  void setButton(std::string_view controlKey, float value, std::vector<ControlChange>* changes);
  // A 2D control: sticks pass the dead zone, positions are stored as given.
  void setVec2(std::string_view controlKey, Vec2 v, std::vector<ControlChange>* changes);
  void resetState(std::vector<ControlChange>* changes);

 private:
  friend class InputSystem;
  void set(const std::string& key, float v, std::vector<ControlChange>* changes);

  int id_;
  std::string layout_;
  std::string name_;
  DeviceKind kind_;
  std::vector<std::string> families_;
  std::vector<std::string> familyKeys_;
  bool connected_ = true;
  float lowMotor_ = 0;
  float highMotor_ = 0;
  std::unordered_map<std::string, float> values_;
};

// Applies the radial stick dead zone described above.
Vec2 applyStickDeadZone(Vec2 raw);

// Counts the changes that can change what input actions read or do: control values,
// devices connected or not, actions switched on or off, binding paths. Reading the
// actions again after no change finds nothing new.
void noteInputChange();
unsigned long long inputChangeCount();

}  // namespace eng
