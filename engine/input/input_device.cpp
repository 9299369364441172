/*
 * Turns button, stick and position input into named leaf values and answers reads from them. The
 * setters shape their input (clamping, dead zone, splitting a stick or d-pad into directions) and
 * pass each leaf to set(), which stores it, lists the change and bumps a process-wide counter that
 * lets the input system skip needless action passes. A value of 0 is kept as no entry at all, so
 * an empty map means a device at rest and readers take a missing key as 0. Keys are compared as
 * given, so callers pass them in lower case.
 */
#include "engine/input/input_device.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

bool isStick(std::string_view key) { return key == "leftstick" || key == "rightstick" || key == "stick"; }
bool isDirectional(std::string_view key) { return key == "dpad" || key == "hat"; }
bool endsWithAxis(const std::string& k) {
  return k.size() > 2 && k[k.size() - 2] == '/' && (k.back() == 'x' || k.back() == 'y');
}

unsigned long long g_inputChanges = 1;

}  // namespace

void noteInputChange() { ++g_inputChanges; }
unsigned long long inputChangeCount() { return g_inputChanges; }

// The dead zone looks at the length of the whole tilt, the snap to ±1 at each axis alone: (0.1,
// 0.05) has length 0.112 and gives zero, while (0.95, 0.3) gives (1, 0.3).
Vec2 applyStickDeadZone(Vec2 raw) {
  if (raw.magnitude() < InputDevice::kStickDeadZoneMin) return {};
  auto end = [](float a) { return std::fabs(a) >= InputDevice::kStickDeadZoneMax ? std::copysign(1.0f, a) : a; };
  return {end(raw.x), end(raw.y)};
}

InputDevice::InputDevice(int id, std::string layout, std::string name, DeviceKind kind)
    : id_(id), layout_(std::move(layout)), name_(std::move(name)), kind_(kind) {
  families_ = layoutFamilies(layout_);
  if (families_.empty()) families_.push_back(layout_);
  for (const auto& f : families_) familyKeys_.push_back(toLowerAscii(f));
}

bool InputDevice::isA(std::string_view layoutOrFamily) const {
  if (layoutOrFamily == "*") return true;
  for (const auto& f : families_)
    if (equalsIgnoreCase(f, layoutOrFamily)) return true;
  return false;
}

bool InputDevice::isALower(const std::string& layoutKey) const {
  if (layoutKey == "*") return true;
  for (const auto& f : familyKeys_)
    if (f == layoutKey) return true;
  return false;
}

float InputDevice::read(const std::string& controlKey) const {
  // A joystick's button1 is stored under trigger. setButton() makes the same swap, and the two
  // must agree or presses would never be read.
  if (kind_ == DeviceKind::Joystick && controlKey == "button1") return read(std::string("trigger"));
  const std::string& key = controlKey;
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  if (kind_ == DeviceKind::Keyboard && key == "anykey") {
    float m = 0;
    for (const auto& [k, v] : values_) m = std::max(m, v);
    return m;
  }
  if (values_.empty()) return 0;
  // A 2D control has no entry of its own, so its scalar value is the length of the vector built
  // from its leaves. readVec2() handles these same names before falling back to read(), which
  // keeps the two from calling each other endlessly.
  if (isStick(key) || isDirectional(key) || key == "position") return readVec2(key).magnitude();
  return 0;
}

Vec2 InputDevice::readVec2(const std::string& controlKey) const {
  const std::string& key = controlKey;
  if (values_.empty()) return {};
  auto get = [&](const char* suffix) {
    auto it = values_.find(key + suffix);
    return it == values_.end() ? 0.0f : it->second;
  };
  if (isStick(key) || key == "position") return {get("/x"), get("/y")};
  // Opposite directions held together cancel out to 0.
  if (isDirectional(key)) return {get("/right") - get("/left"), get("/up") - get("/down")};
  return {read(key), 0};
}

std::vector<std::string> InputDevice::actuatedControls(float threshold) const {
  std::vector<std::string> out;
  // Stick axes are skipped because the direction leaves already report the tilt: a left stick
  // pushed left gives leftstick/left. Sorting then makes the result independent of the map's
  // order.
  for (const auto& [k, v] : values_)
    if (v >= threshold && !endsWithAxis(k)) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

void InputDevice::setMotorSpeeds(float low, float high) {
  low = std::clamp(low, 0.0f, 1.0f);
  high = std::clamp(high, 0.0f, 1.0f);
  // The comparison comes after clamping, so asking for 1.5 while the motor is at 1 does not call
  // the sink again.
  if (kind_ != DeviceKind::Gamepad || (low == lowMotor_ && high == highMotor_)) return;
  lowMotor_ = low;
  highMotor_ = high;
  if (motorSink) motorSink(*this);
}

void InputDevice::set(const std::string& key, float v, std::vector<ControlChange>* changes) {
  auto it = values_.find(key);
  float before = it == values_.end() ? 0.0f : it->second;
  if (before == v) return;
  noteInputChange();
  if (v == 0) values_.erase(key);
  else values_[key] = v;
  if (changes) changes->push_back({key, before, v});
}

void InputDevice::setButton(std::string_view controlKey, float value, std::vector<ControlChange>* changes) {
  std::string key(controlKey);
  if (kind_ == DeviceKind::Joystick && key == "button1") key = "trigger";
  set(key, std::clamp(value, 0.0f, 1.0f), changes);
}

void InputDevice::setVec2(std::string_view controlKey, Vec2 v, std::vector<ControlChange>* changes) {
  std::string key(controlKey);
  if (isDirectional(key)) {
    set(key + "/up", v.y > 0.5f ? 1.0f : 0.0f, changes);
    set(key + "/down", v.y < -0.5f ? 1.0f : 0.0f, changes);
    set(key + "/left", v.x < -0.5f ? 1.0f : 0.0f, changes);
    set(key + "/right", v.x > 0.5f ? 1.0f : 0.0f, changes);
    return;
  }
  if (isStick(key)) {
    // For example (-0.6, 0.95) becomes (-0.6, 1) and is stored as left 0.6, up 1, x -0.6 and y 1;
    // right and down are 0 and so have no entry.
    v = applyStickDeadZone({std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)});
    set(key + "/up", std::max(0.0f, v.y), changes);
    set(key + "/down", std::max(0.0f, -v.y), changes);
    set(key + "/left", std::max(0.0f, -v.x), changes);
    set(key + "/right", std::max(0.0f, v.x), changes);
  }
  set(key + "/x", v.x, changes);
  set(key + "/y", v.y, changes);
}

void InputDevice::resetState(std::vector<ControlChange>* changes) {
  // The keys are copied first because set() erases entries, which would invalidate an iteration
  // over the map itself.
  std::vector<std::string> keys;
  for (const auto& [k, v] : values_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  for (const auto& k : keys) set(k, 0, changes);
}

}  // namespace eng
