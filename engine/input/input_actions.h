#pragma once
// Input actions: an asset of action maps, each a list of named actions with their
// bindings to controls. Game code loads the asset by resource name, looks actions up by
// name, enables them and registers callbacks:
//
//   auto asset = eng::InputActionAsset::load("InputController");   // shared by all loads
//   if (auto* jump = asset->findAction("pular")) {
//     jump->enable();
//     jump->onPerformed(this, [this](const eng::InputCallbackContext&) { pula(); });
//   }
//
// Phases. A button action is started and performed together when one of its controls
// is pressed (actuation 0.5 or more) and cancelled when released (below 0.375). A value
// action is started and performed when it leaves zero, performed again on every change
// of its value while not zero, and cancelled when it returns to zero. When several
// bindings are actuated, the strongest one drives the action (on a tie the one already
// driving it, else the first in binding order); one control bound to two actions drives
// both.
//
// Enabling and disabling. Disabling pauses an action: no callback runs while it is
// disabled and disabling a held action does NOT raise cancelled. Enabling it again
// reconciles at the next input step: an action left in progress whose controls were
// released meanwhile is cancelled then, and a value action reports its new value. A
// control already held when an action is enabled counts only when the action checks its
// initial state ("initialStateCheck"); otherwise it must be released and pressed again.
//
// Subscriptions end with their subscriber: a callback registered with a component as
// owner is dropped when that component or its object is removed (a scene unload removes
// them too), so no callback ever reaches a removed component. A callback registered
// without an owner lives until removeCallback or the end of the asset.
//
// 2D composites ("2DVector") read their parts up, down, left and right as buttons (keys,
// d-pad directions: 0 or 1; stick directions: their dead-zoned analogue value) and give
// (right - left, up - down), shortened to length 1 when longer: one key or d-pad
// direction gives exactly ±1 on one axis, a diagonal gives (±0.7071, ±0.7071), and a
// stick gives its dead-zoned tilt (full tilt along an axis: exactly ±1).
//
// Asset format (JSON):
//
//   { "name": "InputController",
//     "maps": [
//       { "name": "jogador", "id": "<36-char id, optional>",
//         "actions": [
//           { "name": "movimento", "type": "Value", "id": "...",
//             "expectedControlType": "Vector2", "initialStateCheck": true },
//           { "name": "pular", "type": "Button", "id": "...", "expectedControlType": "Button" } ],
//         "bindings": [                       // in order; each names its action
//           { "name": "setas", "id": "...", "path": "2DVector", "action": "movimento",
//             "isComposite": true },
//           { "name": "up", "id": "...", "path": "<Keyboard>/upArrow", "action": "movimento",
//             "isPartOfComposite": true },    // then "down", "left", "right"
//           { "id": "...", "path": "<Keyboard>/space", "action": "pular",
//             "overridePath": "" } ] } ] }
//
// "name" at the top is informational (the resource name names the asset). "type" is
// "Button" or "Value" (default "Button"); "initialStateCheck" defaults to true
// for value actions and false for buttons. Every binding needs an "id" in the standard
// 36-character form (8-4-4-4-12 hexadecimal digits, stored lower case) unique in the
// asset; map and action ids are optional but checked when present. Composite parts
// follow their composite and are named "up", "down", "left" or "right". Other keys
// ("groups", "interactions", "processors") are accepted and ignored.
//
// Errors name the asset and the place ("InputController: maps[0].bindings[3]: ..."): a
// file that is not JSON or has no "maps" list gives an empty asset (every lookup finds
// nothing); a bad map, action or binding is left out and the rest loads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/callback_list.h"
#include "engine/input/control_path.h"
#include "engine/object/component.h"
#include "engine/object/math.h"

namespace eng {

class InputActionAsset;
class InputActionMap;
class InputAction;
class InputDevice;
class GameObject;

enum class InputActionType { Button, Value };
enum class InputPhase { Waiting, Started, Performed, Cancelled };
enum class CompositePart { None, Up, Down, Left, Right };

struct InputBinding {
  std::string id;    // 36-character form, lower case
  std::string name;  // composite name or part name ("up")
  std::string path;  // default path ("2DVector" for a composite)
  std::string overridePath;
  std::string action;
  bool isComposite = false;
  bool isPartOfComposite = false;
  CompositePart part = CompositePart::None;

  const std::string& effectivePath() const { return overridePath.empty() ? path : overridePath; }
  bool hasOverride() const { return !overridePath.empty(); }
};

struct InputCallbackContext {
  InputAction* action = nullptr;
  InputPhase phase = InputPhase::Waiting;
  // The control that drives the action, with its device's layout ("<Keyboard>/space").
  std::string control;
  Vec2 value;
  double time = 0;  // real time of the input step

  float readValue() const;  // x, or the vector's length for 2D actions
  Vec2 readValueVec2() const { return value; }
  bool started() const { return phase == InputPhase::Started; }
  bool performed() const { return phase == InputPhase::Performed; }
  bool cancelled() const { return phase == InputPhase::Cancelled; }
};

using InputCallback = std::function<void(const InputCallbackContext&)>;

// Whether text is a binding id in the 36-character form (either case).
bool isBindingId(std::string_view text);

class InputAction {
 public:
  static constexpr float kPressPoint = 0.5f;
  static constexpr float kReleasePoint = 0.375f;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionType type() const { return type_; }
  const std::string& expectedControlType() const { return expectedControlType_; }
  bool initialStateCheck() const { return initialStateCheck_; }
  bool isVector() const { return vector_; }
  InputActionMap& actionMap() const { return *map_; }

  void enable();
  void disable();
  bool enabled() const { return enabled_; }

  // Callbacks; each returns an id for removeCallback. With an owner, the callback is
  // dropped when the owner (or its object) is removed.
  int onStarted(Component* owner, InputCallback fn) { return started_.add(owner, std::move(fn)); }
  int onPerformed(Component* owner, InputCallback fn) { return performed_.add(owner, std::move(fn)); }
  int onCancelled(Component* owner, InputCallback fn) { return cancelled_.add(owner, std::move(fn)); }
  void removeCallback(int id);
  // Callbacks whose owner is still there (or that have none).
  int callbackCount() const;

  // The value the action last took (not updated while disabled).
  float readValue() const;
  Vec2 readValueVec2() const { return value_; }
  // Started or performed and not yet cancelled.
  bool inProgress() const { return phase_ != InputPhase::Waiting; }
  InputPhase phase() const { return phase_; }
  const std::string& activeControl() const { return control_; }

  // Bindings, in order (a composite, then its parts).
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  int bindingIndexById(std::string_view id) const;
  // Sets the override path of a binding ("" removes it). A path that is not a control
  // path is refused with a warning (returns false) and the binding keeps its path.
  bool applyBindingOverride(int index, std::string_view path);
  void removeBindingOverride(int index);
  void removeAllBindingOverrides();
  // Human-readable text of a binding's effective path ("Space"); for a composite, its
  // parts joined by "/" ("Up Arrow/Down Arrow/Left Arrow/Right Arrow").
  std::string bindingDisplayString(int index, bool omitDevice = true) const;

 private:
  friend class InputActionMap;
  friend class InputActionAsset;
  friend class InputSystem;
  friend struct InputAssetLoader;
  struct Sample {
    Vec2 value;
    float magnitude = 0;
    int binding = -1;
    const InputDevice* device = nullptr;  // the strongest control's, for its path
    const ControlPath* path = nullptr;
  };

  void dispatch(InputPhase phase, double time);
  void dropCallbacksOf(const GameObject& go);
  // Reads the bindings against the connected devices and fires what changed.
  void evaluate(const std::vector<InputDevice*>& devices, double time);
  Sample sample(const std::vector<InputDevice*>& devices) const;
  // The devices each binding reads, kept until the devices or the paths change.
  const std::vector<std::vector<InputDevice*>>& matches(const std::vector<InputDevice*>& devices) const;
  // Makes the sample's control the active one ("<Keyboard>/space").
  void takeControl(const Sample& s);
  void reparse(int index);

  InputActionMap* map_ = nullptr;
  std::string name_;
  std::string id_;
  InputActionType type_ = InputActionType::Button;
  std::string expectedControlType_ = "Button";
  bool initialStateCheck_ = false;
  bool vector_ = false;
  std::vector<InputBinding> bindings_;
  std::vector<ControlPath> parsed_;  // per binding; layout empty when not a control path
  unsigned long long parsedVersion_ = 1;  // changes with every path parsed anew
  mutable std::vector<std::vector<InputDevice*>> matched_;
  mutable std::vector<std::pair<const InputDevice*, int>> matchedDevices_;  // device and id
  mutable unsigned long long matchedVersion_ = 0;
  // What control_ was made from.
  const InputDevice* controlDevice_ = nullptr;
  int controlDeviceId_ = -1;
  const ControlPath* controlPath_ = nullptr;
  unsigned long long controlVersion_ = 0;
  bool enabled_ = false;
  bool needsRelease_ = false;
  InputPhase phase_ = InputPhase::Waiting;
  Vec2 value_;
  std::string control_;
  int driving_ = -1;
  CallbackList<const InputCallbackContext&> started_, performed_, cancelled_;
};

class InputActionMap {
 public:
  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionAsset& asset() const { return *asset_; }
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  InputAction* findAction(std::string_view name) const;
  void enable();
  void disable();
  // Whether every action of the map is enabled.
  bool enabled() const;

 private:
  friend class InputActionAsset;
  friend struct InputAssetLoader;
  InputActionAsset* asset_ = nullptr;
  std::string name_;
  std::string id_;
  std::vector<std::unique_ptr<InputAction>> actions_;
};

class InputActionAsset : public std::enable_shared_from_this<InputActionAsset> {
 public:
  // The asset "<name>.json" under the assets folder. Every load of one name returns the
  // same instance until the statics are reset (a new runtime), so enabled state,
  // callbacks and overrides are shared. A missing or broken file logs an error and
  // gives an empty asset (also shared).
  static std::shared_ptr<InputActionAsset> load(std::string_view resourceName);
  // A separate asset from JSON text; errors are logged and, when asked, returned.
  static std::shared_ptr<InputActionAsset> fromJson(std::string_view json, std::string name,
                                                     std::vector<std::string>* errors = nullptr);

  ~InputActionAsset();
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
  InputActionMap* findActionMap(std::string_view name) const;
  // By name anywhere in the asset ("pular"), or as "map/action" ("jogador/pular").
  InputAction* findAction(std::string_view name) const;
  // The binding with that id (either case), or none.
  struct BindingRef {
    InputAction* action = nullptr;
    int index = -1;
    explicit operator bool() const { return action != nullptr; }
    const InputBinding& binding() const { return action->bindings()[static_cast<size_t>(index)]; }
  };
  BindingRef findBinding(std::string_view id) const;
  void enable();
  void disable();
  void removeAllBindingOverrides();

  // Every asset alive in the process, for the input system.
  static std::vector<std::shared_ptr<InputActionAsset>> liveAssets();

 private:
  friend struct InputAssetLoader;
  friend class InputSystem;
  InputActionAsset() = default;
  void dropCallbacksOf(const GameObject& go);

  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
};

}  // namespace eng
