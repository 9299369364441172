#pragma once
// The input system: devices, their events, touch fingers and the dispatch of input
// actions. It is the runtime's eng::System; its input step runs first in each frame:
//
//   1. every source is polled (the SDL source, a scripted source);
//   2. actions are reconciled (enables, overrides since the last step);
//   3. queued events are applied in order; after each, the actions bound to what
//      changed fire their started / performed / cancelled callbacks, running rebinds
//      see the control, and touch fingers and device changes reach their subscribers;
//   4. rebinds whose wait for a better match is over complete.
//
// A keyboard and a mouse are always present. A touchscreen appears with the first
// touch. Screen positions are in pixels from the top-left corner of the window.
//
// Device changes: a new device is Added; a device unplugged is Disconnected (its
// controls read 0, so held actions are cancelled) and comes back Reconnected when a
// device of the same layout and name is added again; Removed ends it for good.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/callback_list.h"
#include "engine/input/input_device.h"
#include "engine/time/runtime.h"

namespace eng {

class RebindingOperation;
class InputSystem;

enum class DeviceChange { Added, Removed, Disconnected, Reconnected };
const char* deviceChangeName(DeviceChange c);

enum class TouchPhase { Down, Move, Up };

struct Finger {
  int id = 0;
  Vec2 screenPosition;
  Vec2 startScreenPosition;
};

// Answers which user-interface element is topmost at a screen position, and hears the
// finger that drives the interface's pointer (the interface toolkit implements it and
// registers itself with setUiHitTester).
class UiHitTester {
 public:
  virtual ~UiHitTester() = default;
  virtual GameObject* topmostAt(Vec2 screenPosition) = 0;
  // The pointer finger went down, moved or was lifted. The first finger down while no
  // other is down is the pointer finger until it is lifted; the others never are. This
  // is heard whether or not multi-finger tracking is on.
  virtual void pointerFinger(TouchPhase phase, Vec2 screenPosition) { (void)phase, (void)screenPosition; }
};

// Something that feeds events each frame (polled at the start of the input step).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void poll(InputSystem& system) = 0;
};

class InputSystem : public System {
 public:
  InputSystem();
  ~InputSystem() override;

  // The current runtime's input system (created on first use), or none without a runtime.
  static InputSystem& get();
  static InputSystem* current();

  // ---- devices ----
  // Adds a device of a layout (see control_path.h; "HID::<name>" for plain joysticks).
  // The name defaults to the layout. A disconnected device of the same layout and name
  // is reconnected instead. Returns none (with an error) for an unknown layout.
  InputDevice* addDevice(std::string_view layout, std::string_view name = {});
  void disconnectDevice(int id);
  void removeDevice(int id);
  InputDevice* device(int id) const;
  // The first connected device of that layout or family.
  InputDevice* findDevice(std::string_view layoutOrFamily) const;
  // Connected devices, in the order they were added.
  std::vector<InputDevice*> devices() const;
  std::vector<InputDevice*> disconnectedDevices() const;
  InputDevice* keyboard() const { return device(keyboardId_); }
  InputDevice* mouse() const { return device(mouseId_); }
  InputDevice* touchscreen() const { return findDevice("Touchscreen"); }
  // The gamepad used or connected last, or none.
  InputDevice* currentGamepad() const;
  int onDeviceChange(Component* owner, std::function<void(InputDevice&, DeviceChange)> fn) {
    return deviceChanged_.add(owner, std::move(fn));
  }
  void removeDeviceChangeCallback(int id) { deviceChanged_.remove(id); }

  // ---- events, applied in order at the next input step ----
  void queueButton(int deviceId, std::string_view control, float value);
  void queueVec2(int deviceId, std::string_view control, Vec2 value);
  void queueTouch(int finger, TouchPhase phase, Vec2 screenPosition);
  void addSource(InputSource* source);
  void removeSource(InputSource* source);
  // Runs the input step now (the frame loop does it at the start of each frame).
  void update();
  // Events applied so far.
  long long eventCount() const { return eventCount_; }

  // The old named-button input: "Vertical" (up and down arrows, w and s, d-pad and left
  // stick up or down) and "Horizontal" (the same for left and right). Whether one of its
  // controls went down in this frame's input step.
  bool legacyButtonDown(std::string_view name) const;

  // ---- touch ----
  // Finger callbacks run only while multi-finger tracking is on.
  void enableMultiTouch() { multiTouch_ = true; }
  void disableMultiTouch() { multiTouch_ = false; }
  bool multiTouchEnabled() const { return multiTouch_; }
  int onFingerDown(Component* owner, std::function<void(const Finger&)> fn) { return fingerDown_.add(owner, std::move(fn)); }
  int onFingerUp(Component* owner, std::function<void(const Finger&)> fn) { return fingerUp_.add(owner, std::move(fn)); }
  int onFingerMove(Component* owner, std::function<void(const Finger&)> fn) { return fingerMove_.add(owner, std::move(fn)); }
  void removeFingerCallback(int id);
  const std::vector<Finger>& activeFingers() const { return fingers_; }
  void setUiHitTester(UiHitTester* tester) { hitTester_ = tester; }
  UiHitTester* uiHitTester() const { return hitTester_; }
  // The topmost interface element at a screen position, or none.
  GameObject* uiElementAt(Vec2 screenPosition) const;

  // ---- System ----
  void input() override { update(); }
  void objectDestroyed(GameObject& go) override;

 private:
  friend class RebindingOperation;
  struct Event {
    enum class Kind { Button, Vec2, Touch, DeviceChanged } kind = Kind::Button;
    int device = 0;
    std::string control;
    float value = 0;
    Vec2 vec;
    int finger = 0;
    TouchPhase touch = TouchPhase::Down;
    DeviceChange change = DeviceChange::Added;
  };
  void apply(const Event& e);
  void applyTouch(const Event& e);
  void afterChanges(InputDevice& dev, const std::vector<ControlChange>& changes);
  void evaluateActions();
  void notify(InputDevice& dev, DeviceChange change);
  void startRebind(std::shared_ptr<RebindingOperation> op);
  void stopRebind(const RebindingOperation* op);
  std::vector<InputDevice*> connected() const;

  std::vector<std::unique_ptr<InputDevice>> devices_;
  int nextDeviceId_ = 1;
  int keyboardId_ = 0;
  int mouseId_ = 0;
  int currentGamepad_ = 0;
  std::vector<Event> queue_;
  std::vector<InputSource*> sources_;
  long long eventCount_ = 0;
  unsigned long long evaluatedAt_ = 0;  // inputChangeCount() when the last pass began
  long long verticalDownFrame_ = -1;
  long long horizontalDownFrame_ = -1;
  int updating_ = 0;
  CallbackList<InputDevice&, DeviceChange> deviceChanged_;
  bool multiTouch_ = false;
  std::vector<Finger> fingers_;
  CallbackList<const Finger&> fingerDown_, fingerUp_, fingerMove_;
  UiHitTester* hitTester_ = nullptr;
  int pointerFinger_ = -1;  // the finger that drives the interface's pointer, or -1
  std::vector<std::shared_ptr<RebindingOperation>> rebinds_;
};

}  // namespace eng
