/*
 * Runs one wait for a control as a small state machine. start registers the operation with the
 * input system, which then passes pressed controls to offer and the time to tick. Both can end in
 * complete, and offer can also end in cancel. Each ending clears started_ before anything else, so
 * one start gives at most one result, even when a callback calls back in.
 */
#include "engine/input/rebinding.h"

#include "engine/input/input_actions.h"
#include "engine/input/input_device.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace eng {

std::shared_ptr<RebindingOperation> RebindingOperation::create(InputAction& action, int bindingIndex) {
  auto op = std::shared_ptr<RebindingOperation>(new RebindingOperation());
  op->action_ = &action;
  op->bindingIndex_ = bindingIndex;
  // The asset must already be owned by a shared_ptr, or shared_from_this throws.
  op->asset_ = action.actionMap().asset().shared_from_this();
  return op;
}

RebindingOperation::~RebindingOperation() = default;

static void addPath(std::vector<ControlPath>& to, std::string_view path, const char* what) {
  ControlPath p;
  std::string why;
  if (ControlPath::parse(path, p, &why)) to.push_back(std::move(p));
  else logWarning("rebinding: ", what, " ignored: ", why);
}

RebindingOperation& RebindingOperation::withControlsExcluding(std::string_view path) {
  addPath(excluded_, path, "exclusion");
  return *this;
}

RebindingOperation& RebindingOperation::withCancelingThrough(std::string_view path) {
  addPath(cancelThrough_, path, "cancel path");
  return *this;
}

RebindingOperation& RebindingOperation::onMatchWaitForAnother(float seconds) {
  wait_ = seconds > 0 ? seconds : 0;
  return *this;
}

RebindingOperation& RebindingOperation::onComplete(Callback fn) {
  onComplete_ = std::move(fn);
  return *this;
}

RebindingOperation& RebindingOperation::onCancel(Callback fn) {
  onCancel_ = std::move(fn);
  return *this;
}

RebindingOperation& RebindingOperation::start() {
  if (disposed_ || started_) return *this;
  const auto& bindings = action_->bindings();
  // The negative test comes first because the cast would turn -1 into a huge index. A refusal
  // leaves started_ false and the earlier result untouched.
  if (bindingIndex_ < 0 || static_cast<size_t>(bindingIndex_) >= bindings.size() ||
      bindings[static_cast<size_t>(bindingIndex_)].isComposite) {
    logWarning("rebinding: action '", action_->name(), "' has no binding ", bindingIndex_, " to rebind");
    return *this;
  }
  started_ = true;
  completed_ = canceled_ = false;
  candidate_.clear();
  candidateValue_ = 0;
  InputSystem::get().startRebind(shared_from_this());
  return *this;
}

void RebindingOperation::cancel() {
  if (!started_) return;
  started_ = false;
  canceled_ = true;
  // Holds the object through the callback, since stopRebind may drop the system's reference. The
  // callback is copied because a dispose inside it clears onCancel_.
  auto keep = shared_from_this();
  if (InputSystem* sys = InputSystem::current()) sys->stopRebind(this);
  if (onCancel_) {
    Callback fn = onCancel_;
    fn(*this);
  }
}

void RebindingOperation::dispose() {
  disposed_ = true;
  started_ = false;
  if (Runtime::currentOrNull())
    if (InputSystem* sys = Runtime::current().findSystem<InputSystem>()) sys->stopRebind(this);
  onComplete_ = nullptr;
  onCancel_ = nullptr;
}

bool RebindingOperation::matchesAny(const std::vector<ControlPath>& paths, const InputDevice& device,
                                    const std::string& control) const {
  for (const auto& p : paths) {
    if (!(p.layoutKey == "*" || device.isA(p.layoutKey))) continue;
    if (p.controlKey == control) return true;
    if (p.controlKey == "anykey" && device.kind() == DeviceKind::Keyboard) return true;
  }
  return false;
}

void RebindingOperation::offer(const InputDevice& device, const std::string& control, float value, double now) {
  if (!started_) return;
  // Cancel paths are tested first, so a control on both lists cancels.
  if (matchesAny(cancelThrough_, device, control)) {
    cancel();
    return;
  }
  if (matchesAny(excluded_, device, control)) return;
  // The control as the device's own layout writes it ("<XInputController>/leftStick/up").
  std::string path = "<" + device.layout() + ">/" + canonicalControlName(control);
  // The wait counts from the first match, and a stronger one does not restart it. With a wait of
  // 0.5, a press of 0.6 at time 2.0 and one of 0.9 at 2.3 complete with the second at the first
  // tick from 2.5 on. An equal value keeps the earlier control.
  if (candidate_.empty()) {
    candidate_ = path;
    candidateValue_ = value;
    matchTime_ = now;
  } else if (value > candidateValue_) {
    candidate_ = path;
    candidateValue_ = value;
  }
  if (wait_ <= 0) complete();
}

void RebindingOperation::tick(double now) {
  // The tiny allowance keeps a rounding error in the subtraction from delaying completion by a
  // tick.
  if (started_ && !candidate_.empty() && now - matchTime_ >= wait_ - 1e-9) complete();
}

void RebindingOperation::complete() {
  if (!started_) return;
  started_ = false;
  completed_ = true;
  auto keep = shared_from_this();
  if (InputSystem* sys = InputSystem::current()) sys->stopRebind(this);
  action_->applyBindingOverride(bindingIndex_, candidate_);
  if (onComplete_) {
    Callback fn = onComplete_;
    fn(*this);
  }
}

}  // namespace eng
