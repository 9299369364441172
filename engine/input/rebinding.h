#pragma once
// Interactive rebinding of one binding of an action:
//
//   op = eng::RebindingOperation::create(*action, 0);
//   op->withControlsExcluding("<Mouse>/leftButton")
//     .onMatchWaitForAnother(0.1f)
//     .onComplete([](eng::RebindingOperation& o) { ... o.selectedPath() ... })
//     .start();
//
// Once started it waits for a control to be pressed (a key, button, d-pad or stick
// direction, or trigger reaching 0.5) that no exclusion matches; it then waits the
// given real time for a stronger one (a later, stronger press replaces the match), and
// completes: the binding's override is set to the matched control's path (with the
// device's own layout, e.g. "<XInputController>/buttonSouth") BEFORE the completion
// callback runs. A control matching a cancel path cancels instead. The operation keeps
// its asset alive; dispose (also from inside its own callbacks) stops it and drops its
// callbacks. The caller keeps the shared pointer as long as it wants the operation.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/control_path.h"

namespace eng {

class InputAction;
class InputActionAsset;
class InputDevice;

class RebindingOperation : public std::enable_shared_from_this<RebindingOperation> {
 public:
  using Callback = std::function<void(RebindingOperation&)>;

  static std::shared_ptr<RebindingOperation> create(InputAction& action, int bindingIndex);
  ~RebindingOperation();

  // Paths that may not be picked; matched like bindings ("<Gamepad>/dpad/up" excludes the
  // d-pad of every gamepad; "<Keyboard>/anyKey" excludes every key).
  RebindingOperation& withControlsExcluding(std::string_view path);
  RebindingOperation& withCancelingThrough(std::string_view path);
  RebindingOperation& onMatchWaitForAnother(float seconds);
  RebindingOperation& onComplete(Callback fn);
  RebindingOperation& onCancel(Callback fn);

  RebindingOperation& start();
  void cancel();
  void dispose();

  bool started() const { return started_; }
  bool completed() const { return completed_; }
  bool canceled() const { return canceled_; }
  bool disposed() const { return disposed_; }
  // The matched control's path ("<Keyboard>/j"); empty until a match.
  const std::string& selectedPath() const { return candidate_; }
  InputAction* action() const { return action_; }
  int bindingIndex() const { return bindingIndex_; }

 private:
  friend class InputSystem;
  RebindingOperation() = default;
  // A control of a device rose to value; the system offers it.
  void offer(const InputDevice& device, const std::string& control, float value, double now);
  // Completes when the wait is over.
  void tick(double now);
  void complete();
  bool matchesAny(const std::vector<ControlPath>& paths, const InputDevice& device,
                  const std::string& control) const;

  std::shared_ptr<InputActionAsset> asset_;
  InputAction* action_ = nullptr;
  int bindingIndex_ = 0;
  std::vector<ControlPath> excluded_;
  std::vector<ControlPath> cancelThrough_;
  float wait_ = 0;
  Callback onComplete_;
  Callback onCancel_;
  bool started_ = false;
  bool completed_ = false;
  bool canceled_ = false;
  bool disposed_ = false;
  std::string candidate_;
  float candidateValue_ = 0;
  double matchTime_ = 0;
};

}  // namespace eng
