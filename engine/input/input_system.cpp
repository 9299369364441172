/*
 * Collects input events in a queue and applies them once per step, turning them into device state,
 * action callbacks, touch callbacks and rebinding offers. Sources and callers only queue; update()
 * polls the sources, then applies each event in order and evaluates the actions after each one
 * that changed a control, so a press and a release within one step are both seen. Device changes
 * alter the device list or its flags at once but are announced through the same queue. A change
 * counter shared with devices and actions makes repeated evaluation cheap. Lists that callbacks
 * may alter are copied or swapped out before they are walked.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/input/input_actions.h"
#include "engine/input/rebinding.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace eng {
namespace {
// How many events one input step applies at most (callbacks may queue more).
constexpr size_t kMaxEventsPerStep = 100000;
}  // namespace

const char* deviceChangeName(DeviceChange c) {
  switch (c) {
    case DeviceChange::Added: return "added";
    case DeviceChange::Removed: return "removed";
    case DeviceChange::Disconnected: return "disconnected";
    case DeviceChange::Reconnected: return "reconnected";
  }
  return "?";
}

InputSystem::InputSystem() {
  keyboardId_ = addDevice("Keyboard")->id();
  mouseId_ = addDevice("Mouse")->id();
  queue_.clear();  // the two are there from the start: no change to report
}

InputSystem::~InputSystem() {
  // Operations are shared and can outlive the system, so those still listed are marked as no
  // longer started.
  for (auto& op : rebinds_) op->started_ = false;
}

InputSystem& InputSystem::get() { return Runtime::current().system<InputSystem>(); }

InputSystem* InputSystem::current() {
  Runtime* rt = Runtime::currentOrNull();
  return rt ? &rt->system<InputSystem>() : nullptr;
}

// ---- devices ----

InputDevice* InputSystem::addDevice(std::string_view layout, std::string_view name) {
  DeviceKind kind;
  if (!layoutKind(layout, kind)) {
    logError("input: unknown device layout '", layout, "'");
    return nullptr;
  }
  std::string n = name.empty() ? std::string(layout) : std::string(name);
  // A disconnected device with the same layout and name is revived instead of duplicated, so it
  // keeps its id and any pointer to it stays good. With two identical pads unplugged, the one
  // added first comes back first.
  for (auto& d : devices_)
    if (!d->connected_ && equalsIgnoreCase(d->layout(), layout) && d->name() == n) {
      d->connected_ = true;
      noteInputChange();
      if (d->isGamepad()) currentGamepad_ = d->id();
      notify(*d, DeviceChange::Reconnected);
      return d.get();
    }
  // Devices are held by unique_ptr so that their addresses survive growth of the vector; callers
  // and actions keep raw pointers to them.
  devices_.push_back(std::make_unique<InputDevice>(nextDeviceId_++, std::string(layout), n, kind));
  InputDevice* d = devices_.back().get();
  noteInputChange();
  if (d->isGamepad()) currentGamepad_ = d->id();
  notify(*d, DeviceChange::Added);
  return d;
}

void InputSystem::disconnectDevice(int id) {
  InputDevice* d = device(id);
  if (!d || !d->connected_) return;
  // State and motors are cleared while the device still counts as connected. The reset goes
  // unlisted here; actions notice it through the change counter when they are next evaluated, at
  // the latest when the queued event is applied.
  d->resetState(nullptr);
  d->setMotorSpeeds(0, 0);
  d->connected_ = false;
  noteInputChange();
  if (currentGamepad_ == id) {
    currentGamepad_ = 0;
    // Walking backwards picks the connected gamepad that was added last.
    for (auto it = devices_.rbegin(); it != devices_.rend(); ++it)
      if ((*it)->connected_ && (*it)->isGamepad()) {
        currentGamepad_ = (*it)->id();
        break;
      }
  }
  notify(*d, DeviceChange::Disconnected);
}

void InputSystem::removeDevice(int id) {
  InputDevice* d = device(id);
  if (!d) return;
  if (d->connected_) disconnectDevice(id);
  // The device object stays in the list until this event is applied, so callbacks can still use
  // it. A second call before then queues another event, which finds no device and is ignored.
  notify(*d, DeviceChange::Removed);
}

InputDevice* InputSystem::device(int id) const {
  for (const auto& d : devices_)
    if (d->id() == id) return d.get();
  return nullptr;
}

InputDevice* InputSystem::findDevice(std::string_view layoutOrFamily) const {
  for (const auto& d : devices_)
    if (d->connected_ && d->isA(layoutOrFamily)) return d.get();
  return nullptr;
}

std::vector<InputDevice*> InputSystem::devices() const { return connected(); }

std::vector<InputDevice*> InputSystem::connected() const {
  std::vector<InputDevice*> v;
  for (const auto& d : devices_)
    if (d->connected_) v.push_back(d.get());
  return v;
}

std::vector<InputDevice*> InputSystem::disconnectedDevices() const {
  std::vector<InputDevice*> v;
  for (const auto& d : devices_)
    if (!d->connected_) v.push_back(d.get());
  return v;
}

InputDevice* InputSystem::currentGamepad() const {
  InputDevice* d = device(currentGamepad_);
  return d && d->connected_ ? d : nullptr;
}

void InputSystem::notify(InputDevice& dev, DeviceChange change) {
  Event e;
  e.kind = Event::Kind::DeviceChanged;
  e.device = dev.id();
  e.change = change;
  queue_.push_back(std::move(e));
}

// ---- events ----

void InputSystem::queueButton(int deviceId, std::string_view control, float value) {
  Event e;
  e.kind = Event::Kind::Button;
  e.device = deviceId;
  // Device state is keyed by lower-case names, so the name is folded once here and not at each
  // lookup.
  e.control = toLowerAscii(control);
  e.value = value;
  queue_.push_back(std::move(e));
}

void InputSystem::queueVec2(int deviceId, std::string_view control, Vec2 value) {
  Event e;
  e.kind = Event::Kind::Vec2;
  e.device = deviceId;
  e.control = toLowerAscii(control);
  e.vec = value;
  queue_.push_back(std::move(e));
}

void InputSystem::queueTouch(int finger, TouchPhase phase, Vec2 screenPosition) {
  Event e;
  e.kind = Event::Kind::Touch;
  e.finger = finger;
  e.touch = phase;
  e.vec = screenPosition;
  queue_.push_back(std::move(e));
}

void InputSystem::addSource(InputSource* source) {
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void InputSystem::removeSource(InputSource* source) { std::erase(sources_, source); }

void InputSystem::evaluateActions() {
  // After a pass that nothing changed since it began, another finds nothing new.
  if (inputChangeCount() == evaluatedAt_) return;
  // The count is taken before the pass, not after it: if a callback enables an action or changes a
  // binding path during the pass, the counter moves on and the next call runs again.
  evaluatedAt_ = inputChangeCount();
  std::vector<InputDevice*> devs = connected();
  const double now = Time::realtimeAsDouble;
  for (auto& asset : InputActionAsset::liveAssets())
    for (size_t m = 0; m < asset->maps().size(); ++m) {
      InputActionMap& map = *asset->maps()[m];
      for (size_t a = 0; a < map.actions().size(); ++a) map.actions()[a]->evaluate(devs, now);
    }
}

void InputSystem::update() {
  if (updating_ > 0) return;  // an update from inside a callback waits for the running one
  ++updating_;
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->poll(*this);
  // Actions enabled or rebound since the last step are brought up to date against the old device
  // state before new events alter it.
  evaluateActions();
  size_t applied = 0;
  // Events queued by callbacks land in the emptied queue and form the next batch of the same step.
  // The limit is tested between batches only, so a first batch of 150000 is applied whole and just
  // what was queued meanwhile is dropped.
  while (!queue_.empty() && applied < kMaxEventsPerStep) {
    std::vector<Event> batch;
    batch.swap(queue_);
    for (const Event& e : batch) {
      apply(e);
      ++applied;
    }
  }
  if (!queue_.empty()) {
    logError("input: more than ", kMaxEventsPerStep, " events in one step; the rest are dropped");
    queue_.clear();
  }
  evaluateActions();
  const double now = Time::realtimeAsDouble;
  // The copy keeps the loop valid, and each operation alive, when a tick starts or stops a rebind.
  std::vector<std::shared_ptr<RebindingOperation>> ops = rebinds_;
  for (auto& op : ops) op->tick(now);
  --updating_;
}

void InputSystem::apply(const Event& e) {
  ++eventCount_;
  switch (e.kind) {
    case Event::Kind::Button:
    case Event::Kind::Vec2: {
      InputDevice* dev = device(e.device);
      if (!dev || !dev->connected_) return;
      if (!dev->hasControl(e.control)) {
        warnOnce("input-control:" + dev->layout() + "/" + e.control,
                 str("input: ", dev->layout(), " has no control '", e.control, "'"));
        return;
      }
      std::vector<ControlChange> changes;
      if (e.kind == Event::Kind::Button) dev->setButton(e.control, e.value, &changes);
      else dev->setVec2(e.control, e.vec, &changes);
      afterChanges(*dev, changes);
      return;
    }
    case Event::Kind::Touch:
      applyTouch(e);
      return;
    case Event::Kind::DeviceChanged: {
      InputDevice* dev = device(e.device);
      if (!dev) return;
      evaluateActions();  // a disconnect cancels what the device held, before anyone hears of it
      deviceChanged_.call("input device change", *dev, e.change);
      // Only now is the device freed, after its callbacks have run; dev must not be used past this
      // point.
      if (e.change == DeviceChange::Removed)
        std::erase_if(devices_, [&](const std::unique_ptr<InputDevice>& d) { return d.get() == dev; });
      return;
    }
  }
}

void InputSystem::afterChanges(InputDevice& dev, const std::vector<ControlChange>& changes) {
  if (changes.empty()) return;
  bool rose = false;
  // One leaf going up is enough to make this the current gamepad. A stick pushed left counts too:
  // its x falls, but its left leaf rises.
  for (const auto& c : changes) rose |= c.after > c.before;
  if (rose && dev.isGamepad()) currentGamepad_ = dev.id();
  for (const auto& c : changes) {
    // Only a crossing of the press point counts as a press: a stick direction going from 0.3 to
    // 0.6 passes, one going from 0.6 to 0.9 does not.
    if (c.after < InputAction::kPressPoint || c.before >= InputAction::kPressPoint) continue;
    const bool keys = dev.kind() == DeviceKind::Keyboard, pad = dev.isGamepad();
    if ((keys && (c.control == "uparrow" || c.control == "downarrow" || c.control == "w" || c.control == "s")) ||
        (pad && (c.control == "dpad/up" || c.control == "dpad/down" || c.control == "leftstick/up" ||
                 c.control == "leftstick/down")))
      verticalDownFrame_ = Time::frameCount;
    if ((keys && (c.control == "leftarrow" || c.control == "rightarrow" || c.control == "a" || c.control == "d")) ||
        (pad && (c.control == "dpad/left" || c.control == "dpad/right" || c.control == "leftstick/left" ||
                 c.control == "leftstick/right")))
      horizontalDownFrame_ = Time::frameCount;
  }
  const double now = Time::realtimeAsDouble;
  if (!rebinds_.empty()) {
    // Operations are offered the press before the actions are evaluated below, and from a copy,
    // since an offer may change the list.
    std::vector<std::shared_ptr<RebindingOperation>> ops = rebinds_;
    for (const auto& c : changes) {
      if (c.after < InputAction::kPressPoint || c.before >= InputAction::kPressPoint) continue;
      for (auto& op : ops) op->offer(dev, c.control, c.after, now);
    }
  }
  evaluateActions();
}

void InputSystem::applyTouch(const Event& e) {
  InputDevice* screen = touchscreen();
  // The touchscreen is created on the first touch. Its Added event goes to the next batch, so it
  // is announced after this touch is handled.
  if (!screen) screen = addDevice("Touchscreen");
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.finger; });
  Finger finger;
  switch (e.touch) {
    case TouchPhase::Down:
      if (it != fingers_.end()) fingers_.erase(it);  // a lost up: start the finger afresh
      finger.id = e.finger;
      finger.screenPosition = finger.startScreenPosition = e.vec;
      fingers_.push_back(finger);
      break;
    case TouchPhase::Move:
      // A move or an up for a finger that is not down is ignored.
      if (it == fingers_.end()) return;
      it->screenPosition = e.vec;
      finger = *it;
      break;
    case TouchPhase::Up:
      if (it == fingers_.end()) return;
      it->screenPosition = e.vec;
      // The copy is what the callbacks below receive, because the entry itself is erased.
      finger = *it;
      fingers_.erase(it);
      break;
  }
  std::vector<ControlChange> changes;
  // Press stays 1 while at least one finger is down, and position follows the one that has been
  // down longest. If A and then B touch and A lifts, position jumps to B without a release; when
  // the last finger lifts, its final position is kept. Both are set before actions are evaluated,
  // so a press is seen together with its own position.
  screen->setButton("press", fingers_.empty() ? 0.0f : 1.0f, &changes);
  screen->setVec2("position", fingers_.empty() ? finger.screenPosition : fingers_.front().screenPosition, &changes);
  afterChanges(*screen, changes);
  // Only a finger that lands alone drives the UI pointer. When it lifts, a second finger still
  // down does not take over; the next pointer has to land with no other finger down.
  if (e.touch == TouchPhase::Down && fingers_.size() == 1) pointerFinger_ = e.finger;
  if (e.finger == pointerFinger_) {
    if (e.touch == TouchPhase::Up) pointerFinger_ = -1;
    if (hitTester_) hitTester_->pointerFinger(e.touch, e.vec);
  }
  if (!multiTouch_) return;
  switch (e.touch) {
    case TouchPhase::Down: fingerDown_.call("finger down", finger); break;
    case TouchPhase::Move: fingerMove_.call("finger move", finger); break;
    case TouchPhase::Up: fingerUp_.call("finger up", finger); break;
  }
}

void InputSystem::removeFingerCallback(int id) {
  // The caller does not say which list the id came from, so each is tried until one reports the
  // removal.
  if (!fingerDown_.remove(id) && !fingerUp_.remove(id)) fingerMove_.remove(id);
}

bool InputSystem::legacyButtonDown(std::string_view name) const {
  // This stays true for the whole frame in which the press was applied, however often it is asked,
  // and needs no reset afterwards.
  if (name == "Vertical") return verticalDownFrame_ == Time::frameCount;
  if (name == "Horizontal") return horizontalDownFrame_ == Time::frameCount;
  warnOnce(str("input-legacy:", name), str("input: no legacy button '", name, "'"));
  return false;
}

GameObject* InputSystem::uiElementAt(Vec2 screenPosition) const {
  return hitTester_ ? hitTester_->topmostAt(screenPosition) : nullptr;
}

// ---- rebinding ----

void InputSystem::startRebind(std::shared_ptr<RebindingOperation> op) {
  if (std::find(rebinds_.begin(), rebinds_.end(), op) == rebinds_.end()) rebinds_.push_back(std::move(op));
}

void InputSystem::stopRebind(const RebindingOperation* op) {
  std::erase_if(rebinds_, [&](const std::shared_ptr<RebindingOperation>& o) { return o.get() == op; });
}

// ---- removal ----

void InputSystem::objectDestroyed(GameObject& go) {
  // Each callback list that can hold an owner is cleared of this object, so a new list in this
  // class must be added here as well.
  for (auto& asset : InputActionAsset::liveAssets()) asset->dropCallbacksOf(go);
  deviceChanged_.dropOwnedBy(go);
  fingerDown_.dropOwnedBy(go);
  fingerUp_.dropOwnedBy(go);
  fingerMove_.dropOwnedBy(go);
}

}  // namespace eng
