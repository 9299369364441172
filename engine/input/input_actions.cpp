/*
 * Loads input actions from JSON and turns device readings into started, performed and cancelled
 * callbacks. InputAssetLoader fills maps, actions and bindings, and reparse keeps a parsed path
 * beside each binding. For an enabled action, evaluate calls sample to find the strongest binding,
 * then moves the action between Waiting and Performed and dispatches on the way. reparse also
 * raises parsedVersion_, which makes the cached device matches and the control name stale, so a
 * change to a binding's path must go through it. Loaded assets are shared through a cache by name,
 * while a registry of weak pointers lists the living ones.
 */
#include "engine/input/input_actions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_file.h"
#include "engine/input/input_device.h"
#include "engine/input/input_system.h"
#include "engine/log/log.h"
#include "engine/res/json.h"
#include "engine/time/statics.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Holds weak pointers, so being listed does not keep an asset alive. InputAssetLoader::make adds
// to it and liveAssets clears out the expired entries.
std::vector<std::weak_ptr<InputActionAsset>>& registry() {
  static std::vector<std::weak_ptr<InputActionAsset>> r;
  return r;
}

std::unordered_map<std::string, std::shared_ptr<InputActionAsset>>& cache() {
  static std::unordered_map<std::string, std::shared_ptr<InputActionAsset>> c;
  return c;
}

// Emptying the cache drops its owning pointers. An asset held elsewhere lives on, but the next
// load of that name reads the file again.
const StaticReset resetCache([] { cache().clear(); });

bool isVectorControlType(std::string_view t) {
  return equalsIgnoreCase(t, "Vector2") || equalsIgnoreCase(t, "Dpad") || equalsIgnoreCase(t, "Stick");
}

bool isCompositeKind(std::string_view path) {
  return equalsIgnoreCase(path, "2DVector") || equalsIgnoreCase(path, "Dpad");
}

// None means the name is no direction; readBinding refuses such a part.
CompositePart partFromName(std::string_view n) {
  if (equalsIgnoreCase(n, "up")) return CompositePart::Up;
  if (equalsIgnoreCase(n, "down")) return CompositePart::Down;
  if (equalsIgnoreCase(n, "left")) return CompositePart::Left;
  if (equalsIgnoreCase(n, "right")) return CompositePart::Right;
  return CompositePart::None;
}

bool deviceMatches(const InputDevice& dev, const ControlPath& p) { return dev.isALower(p.layoutKey); }

}  // namespace

// Accepts hex groups of 8, 4, 4, 4 and 12 digits, which puts the hyphens at 8, 13, 18 and 23. Both
// cases pass, so the loader lower-cases an id before storing it.
bool isBindingId(std::string_view t) {
  if (t.size() != 36) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (t[i] != '-') return false;
    } else if (!std::isxdigit(static_cast<unsigned char>(t[i]))) {
      return false;
    }
  }
  return true;
}

float InputCallbackContext::readValue() const {
  // A vector action reports its length, so (0.6, 0.8) reads 1. Otherwise x is returned with its
  // sign, also when there is no action.
  return action && action->isVector() ? value.magnitude() : value.x;
}

// ---- InputAction ----

float InputAction::readValue() const { return vector_ ? value_.magnitude() : value_.x; }

void InputAction::enable() {
  if (enabled_) return;
  enabled_ = true;
  noteInputChange();
  needsRelease_ = false;
  // Without an initial state check, a control already held at this moment must be let go before it
  // can start the action. The thresholds mirror the ones that start an action in evaluate. With no
  // current input system there is nothing to sample and no wait is set.
  if (!initialStateCheck_ && phase_ == InputPhase::Waiting)
    if (InputSystem* sys = InputSystem::current()) {
      Sample s = sample(sys->devices());
      needsRelease_ = type_ == InputActionType::Button ? s.magnitude >= kPressPoint : s.magnitude > 0;
    }
}

// Phase and value stay as they are and no callback is sent. If the action is enabled again while
// still Performed, evaluate carries on from there and cancels it once the control reads as
// released.
void InputAction::disable() {
  if (!enabled_) return;
  enabled_ = false;
  noteInputChange();
}

void InputAction::removeCallback(int id) {
  // Tries the lists in turn and stops at the first that held the id, so one call removes at most
  // one callback. An unknown id does nothing.
  if (!started_.remove(id) && !performed_.remove(id)) cancelled_.remove(id);
}

int InputAction::callbackCount() const {
  return started_.count() + performed_.count() + cancelled_.count();
}

// An object may listen to several phases, so all three lists are searched. In a list that is in
// the middle of a call, entries are marked dead now and erased when the call ends.
void InputAction::dropCallbacksOf(const GameObject& go) {
  started_.dropOwnedBy(go);
  performed_.dropOwnedBy(go);
  cancelled_.dropOwnedBy(go);
}

int InputAction::bindingIndexById(std::string_view id) const {
  // Ids are unique within a loaded asset, so the first match is the only one there.
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (equalsIgnoreCase(bindings_[i].id, id)) return static_cast<int>(i);
  return -1;
}

void InputAction::reparse(int index) {
  auto i = static_cast<size_t>(index);
  if (parsed_.size() < bindings_.size()) parsed_.resize(bindings_.size());
  // Cleared first so that a composite or a failed parse leaves an empty layoutKey, which matches
  // takes as "no device".
  parsed_[i] = ControlPath{};
  if (!bindings_[i].isComposite) ControlPath::parse(bindings_[i].effectivePath(), parsed_[i]);
  // The parsed path is rewritten in place, so its address does not show the change. The version
  // does, and both matches and takeControl compare it.
  ++parsedVersion_;
  noteInputChange();
}

// Gives, for each binding, the devices its layout fits. The result is kept until a binding is
// reparsed or the device list changes, so a call with nothing new costs only the comparison.
const std::vector<std::vector<InputDevice*>>& InputAction::matches(const std::vector<InputDevice*>& devices) const {
  bool same = matchedVersion_ == parsedVersion_ && matchedDevices_.size() == devices.size();
  // The id is compared as well as the pointer, because a new device can be allocated at the
  // address of a removed one. A changed order also counts as a change.
  for (size_t d = 0; same && d < devices.size(); ++d)
    same = matchedDevices_[d].first == devices[d] && matchedDevices_[d].second == devices[d]->id();
  if (same) return matched_;
  matchedDevices_.clear();
  for (InputDevice* dev : devices) matchedDevices_.emplace_back(dev, dev->id());
  matchedVersion_ = parsedVersion_;
  // Every binding gets a list, even an empty one, so sample can index by binding number without a
  // check.
  matched_.assign(bindings_.size(), {});
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const ControlPath& p = parsed_[i];
    if (p.layoutKey.empty()) continue;
    for (InputDevice* dev : devices)
      if (deviceMatches(*dev, p)) matched_[i].push_back(dev);
  }
  return matched_;
}

void InputAction::takeControl(const Sample& s) {
  const int id = s.device ? s.device->id() : -1;
  // Skips rebuilding the string while the same control keeps driving the action, as happens when a
  // stick moves.
  if (s.device == controlDevice_ && id == controlDeviceId_ && s.path == controlPath_ && controlVersion_ == parsedVersion_)
    return;
  // Uses the layout of the actual device, not the family in the binding: "<Gamepad>/buttonSouth"
  // pressed on an XInputController becomes "<XInputController>/buttonSouth".
  if (s.device && s.path) control_ = "<" + s.device->layout() + ">/" + s.path->control;
  else control_.clear();
  controlDevice_ = s.device;
  controlDeviceId_ = id;
  controlPath_ = s.path;
  controlVersion_ = parsedVersion_;
}

// Returns false and changes nothing when the index is out of range, the binding is a composite or
// the path does not parse.
bool InputAction::applyBindingOverride(int index, std::string_view path) {
  if (index < 0 || static_cast<size_t>(index) >= bindings_.size()) {
    logWarning("input action '", name_, "' has no binding ", index);
    return false;
  }
  InputBinding& b = bindings_[static_cast<size_t>(index)];
  // An empty path means "no override". This is tested before the composite check, so it succeeds
  // for a composite too.
  if (path.empty()) {
    b.overridePath.clear();
    reparse(index);
    return true;
  }
  if (b.isComposite) {
    logWarning("input action '", name_, "': binding ", index, " is a composite and takes no override path");
    return false;
  }
  ControlPath p;
  std::string why;
  if (!ControlPath::parse(path, p, &why)) {
    logWarning("input action '", name_, "': override refused: ", why, "; the binding keeps '",
               b.effectivePath(), "'");
    return false;
  }
  b.overridePath = std::string(path);
  reparse(index);
  return true;
}

void InputAction::removeBindingOverride(int index) {
  if (index < 0 || static_cast<size_t>(index) >= bindings_.size()) return;
  bindings_[static_cast<size_t>(index)].overridePath.clear();
  reparse(index);
}

void InputAction::removeAllBindingOverrides() {
  for (size_t i = 0; i < bindings_.size(); ++i) removeBindingOverride(static_cast<int>(i));
}

std::string InputAction::bindingDisplayString(int index, bool omitDevice) const {
  if (index < 0 || static_cast<size_t>(index) >= bindings_.size()) return {};
  const InputBinding& b = bindings_[static_cast<size_t>(index)];
  if (!b.isComposite) return controlPathToText(b.effectivePath(), omitDevice);
  std::string out;
  // The parts of a composite are the run of part bindings right behind it. Parts on the keys w, a,
  // s and d, in that order, give "W/A/S/D".
  for (size_t i = static_cast<size_t>(index) + 1; i < bindings_.size() && bindings_[i].isPartOfComposite; ++i) {
    if (!out.empty()) out += '/';
    out += controlPathToText(bindings_[i].effectivePath(), omitDevice);
  }
  return out;
}

// Reads each binding on each matching device and returns the strongest reading. The pointers in
// the result lead to a device and into parsed_, so they are good only until either changes.
InputAction::Sample InputAction::sample(const std::vector<InputDevice*>& devices) const {
  const std::vector<std::vector<InputDevice*>>& matched = matches(devices);
  Sample best;
  Sample driving;
  auto consider = [&](Sample s) {
    // The copy for the driving binding must come before the move below, which may empty s. The
    // strict comparison on the next line lets the earlier binding win among equals.
    if (s.binding == driving_ && s.magnitude > 0) driving = s;
    if (s.magnitude > best.magnitude) best = std::move(s);
  };
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const InputBinding& b = bindings_[i];
    // Parts are read by their composite; counting them here as well would let one key act as a
    // binding of its own.
    if (b.isPartOfComposite) continue;
    if (b.isComposite) {
      // Indexed by the value of CompositePart, so the values of that enum must stay below 5.
      float parts[5] = {0, 0, 0, 0, 0};
      const InputDevice* strongDev = nullptr;
      const ControlPath* strongPath = nullptr;
      float strongest = 0;
      for (size_t k = i + 1; k < bindings_.size() && bindings_[k].isPartOfComposite; ++k) {
        const ControlPath& p = parsed_[k];
        for (InputDevice* dev : matched[k]) {
          float v = dev->read(p.controlKey);
          auto slot = static_cast<size_t>(bindings_[k].part);
          // Takes the larger value instead of a sum, so two keys for the same direction held
          // together still give 1, not 2.
          parts[slot] = std::max(parts[slot], v);
          // The strongest single part stands for the whole composite when the driving control is
          // named.
          if (v > strongest) {
            strongest = v;
            strongDev = dev;
            strongPath = &p;
          }
        }
      }
      // Opposite directions cancel: left and right both at 1 give x = 0, and the composite then
      // counts as not pressed on that axis.
      Vec2 v{parts[static_cast<size_t>(CompositePart::Right)] - parts[static_cast<size_t>(CompositePart::Left)],
             parts[static_cast<size_t>(CompositePart::Up)] - parts[static_cast<size_t>(CompositePart::Down)]};
      // Keeps diagonals no longer than a single direction: (1, 1) has length 1.41 and becomes
      // about (0.71, 0.71). Shorter vectors keep their length.
      if (v.magnitude() > 1.0f) v = v.normalized();
      Sample s;
      s.magnitude = v.magnitude();
      // An action that is not a vector takes the length as its value, so a composite can also
      // drive a button.
      s.value = vector_ ? v : Vec2{s.magnitude, 0};
      s.binding = static_cast<int>(i);
      s.device = strongDev;
      s.path = strongPath;
      consider(std::move(s));
      continue;
    }
    const ControlPath& p = parsed_[i];
    for (InputDevice* dev : matched[i]) {
      Sample s;
      s.value = vector_ ? dev->readVec2(p.controlKey) : Vec2{dev->read(p.controlKey), 0};
      // The magnitude ignores the sign so that an axis at -0.7 competes as 0.7, while the value
      // keeps its direction.
      s.magnitude = vector_ ? s.value.magnitude() : std::fabs(s.value.x);
      s.binding = static_cast<int>(i);
      s.device = dev;
      s.path = &p;
      consider(std::move(s));
    }
  }
  // The binding already driving the action keeps it on a tie.
  return driving.binding >= 0 && driving.magnitude >= best.magnitude ? driving : best;
}

void InputAction::dispatch(InputPhase phase, double time) {
  InputCallbackContext ctx;
  ctx.action = this;
  ctx.phase = phase;
  ctx.control = control_;
  ctx.value = value_;
  ctx.time = time;
  // Names the action in the log line when a callback throws. CallbackList::call catches the
  // exception, so the other callbacks still run and evaluate goes on.
  std::string what = "input action '" + name_ + "'";
  switch (phase) {
    case InputPhase::Started: started_.call(what.c_str(), ctx); break;
    case InputPhase::Performed: performed_.call(what.c_str(), ctx); break;
    case InputPhase::Cancelled: cancelled_.call(what.c_str(), ctx); break;
    case InputPhase::Waiting: break;
  }
}

// Moves the action on by at most one change per call. A button starts at the press point and ends
// below the release point; a value action starts at any reading above zero and ends at exactly
// zero.
void InputAction::evaluate(const std::vector<InputDevice*>& devices, double time) {
  if (!enabled_) return;
  Sample s = sample(devices);
  const bool button = type_ == InputActionType::Button;
  // Set by enable when the control was already held. Nothing starts until it reads as released,
  // after which this same call goes on normally.
  if (needsRelease_) {
    if (button ? s.magnitude >= kReleasePoint : s.magnitude > 0) return;
    needsRelease_ = false;
  }
  auto begin = [&] {
    value_ = s.value;
    takeControl(s);
    driving_ = s.binding;
    // The phase is Performed before started goes out, so a started callback already sees the
    // action as active, with its new value.
    phase_ = InputPhase::Performed;
    dispatch(InputPhase::Started, time);
    // A started callback may disable the action; performed is then not sent.
    if (enabled_ && phase_ == InputPhase::Performed) dispatch(InputPhase::Performed, time);
  };
  auto end = [&] {
    // Cleared before the callbacks run, so a cancelled callback sees a zero value. The control
    // name is left alone and still tells what was let go.
    value_ = Vec2{};
    driving_ = -1;
    phase_ = InputPhase::Waiting;
    dispatch(InputPhase::Cancelled, time);
  };
  if (button) {
    if (phase_ == InputPhase::Waiting) {
      if (s.magnitude >= kPressPoint) begin();
    } else if (s.magnitude < kReleasePoint) {
      end();
    } else {
      // A held button follows its value and control silently; performed was sent once, when the
      // press began.
      value_ = s.value;
      takeControl(s);
      driving_ = s.binding;
    }
    return;
  }
  if (phase_ == InputPhase::Waiting) {
    if (s.magnitude > 0) begin();
  } else if (s.magnitude == 0) {
    end();
  } else if (!(s.value == value_)) {
    // Reached only when the value differs from the last one, so a stick held still sends nothing.
    // The state is updated before dispatch so that callbacks see the new reading.
    value_ = s.value;
    takeControl(s);
    driving_ = s.binding;
    dispatch(InputPhase::Performed, time);
  }
}

// ---- InputActionMap ----

InputAction* InputActionMap::findAction(std::string_view name) const {
  for (const auto& a : actions_)
    if (equalsIgnoreCase(a->name(), name)) return a.get();
  return nullptr;
}

void InputActionMap::enable() {
  for (auto& a : actions_) a->enable();
}

void InputActionMap::disable() {
  for (auto& a : actions_) a->disable();
}

bool InputActionMap::enabled() const {
  // A map without actions counts as not enabled, although the loop below would find nothing
  // disabled in it.
  if (actions_.empty()) return false;
  for (const auto& a : actions_)
    if (!a->enabled()) return false;
  return true;
}

// ---- InputActionAsset ----

InputActionAsset::~InputActionAsset() = default;

InputActionMap* InputActionAsset::findActionMap(std::string_view name) const {
  for (const auto& m : maps_)
    if (equalsIgnoreCase(m->name(), name)) return m.get();
  return nullptr;
}

InputAction* InputActionAsset::findAction(std::string_view name) const {
  // The first slash separates map from action, as in "Map/Action"; the loader refuses action names
  // that contain one. A name without a slash gives the first match in the order the maps were
  // loaded.
  if (size_t slash = name.find('/'); slash != std::string_view::npos) {
    InputActionMap* m = findActionMap(name.substr(0, slash));
    return m ? m->findAction(name.substr(slash + 1)) : nullptr;
  }
  for (const auto& m : maps_)
    if (InputAction* a = m->findAction(name)) return a;
  return nullptr;
}

InputActionAsset::BindingRef InputActionAsset::findBinding(std::string_view id) const {
  for (const auto& m : maps_)
    for (const auto& a : m->actions_) {
      int i = a->bindingIndexById(id);
      if (i >= 0) return BindingRef{a.get(), i};
    }
  return {};
}

void InputActionAsset::enable() {
  for (auto& m : maps_) m->enable();
}

void InputActionAsset::disable() {
  for (auto& m : maps_) m->disable();
}

void InputActionAsset::removeAllBindingOverrides() {
  for (auto& m : maps_)
    for (auto& a : m->actions_) a->removeAllBindingOverrides();
}

void InputActionAsset::dropCallbacksOf(const GameObject& go) {
  for (auto& m : maps_)
    for (auto& a : m->actions_) a->dropCallbacksOf(go);
}

// Returns owning pointers, so the assets stay alive while the caller walks the list, even if a
// callback drops the last other reference.
std::vector<std::shared_ptr<InputActionAsset>> InputActionAsset::liveAssets() {
  std::vector<std::shared_ptr<InputActionAsset>> out;
  auto& r = registry();
  std::erase_if(r, [](const std::weak_ptr<InputActionAsset>& w) { return w.expired(); });
  for (auto& w : r)
    if (auto s = w.lock()) out.push_back(std::move(s));
  return out;
}

// ---- loading ----

struct InputAssetLoader {
  std::string assetName;
  // May be null; errors then go to the log only.
  std::vector<std::string>* errors;
  // The binding ids seen so far in the whole asset, so a repeat in a different map is caught too.
  std::unordered_set<std::string> ids;

  void error(const std::string& where, const std::string& what) {
    std::string line = assetName + ": " + (where.empty() ? "" : where + ": ") + what;
    logError("input actions ", line);
    if (errors) errors->push_back(line);
  }

  static std::shared_ptr<InputActionAsset> make(std::string name) {
    auto a = std::shared_ptr<InputActionAsset>(new InputActionAsset());
    a->name_ = std::move(name);
    // Registered while still empty, so an asset whose text then fails to load is listed by
    // liveAssets as well.
    registry().push_back(a);
    return a;
  }

  // Reads an optional string member; false (with an error) when present but not a string.
  bool optString(const Json& j, const char* key, std::string& out, const std::string& where) {
    auto it = j.find(key);
    // A null counts as absent, and out keeps the default the caller gave it, such as "Button" for
    // an action's type.
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) {
      error(where, std::string("'") + key + "' must be a string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  bool optBool(const Json& j, const char* key, bool& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_boolean()) {
      error(where, std::string("'") + key + "' must be true or false");
      return false;
    }
    out = it->get<bool>();
    return true;
  }
  bool optId(const Json& j, std::string& out, const std::string& where) {
    if (!optString(j, "id", out, where)) return false;
    // An empty id is accepted here, for maps and actions. Bindings need one, and readBinding
    // checks that itself.
    if (!out.empty() && !isBindingId(out)) {
      error(where, "id " + quoteText(out) + " is not in the 36-character form");
      return false;
    }
    out = toLowerAscii(out);
    return true;
  }

  // Returns an asset in every case, so callers need no null check. Bad JSON gives an asset without
  // maps; a fault further in costs only the map, action or binding it is in.
  std::shared_ptr<InputActionAsset> build(std::string_view text) {
    auto asset = make(assetName);
    Parsed<Json> doc = parseJson(text);
    if (!doc) {
      error("", "not valid JSON (" + doc.error() + ")");
      return asset;
    }
    const Json& root = doc.value();
    // The order of the tests matters: on a const Json, operator[] with a missing key is undefined,
    // so contains must come first.
    if (!root.is_object() || !root.contains("maps") || !root["maps"].is_array()) {
      error("", "expected an object with a \"maps\" list");
      return asset;
    }
    const Json& maps = root["maps"];
    for (size_t mi = 0; mi < maps.size(); ++mi) readMap(*asset, maps[mi], "maps[" + std::to_string(mi) + "]");
    return asset;
  }

  // The map joins the asset only at the end, so an early return drops all of it. A faulty action
  // or binding is skipped alone.
  void readMap(InputActionAsset& asset, const Json& jm, const std::string& where) {
    if (!jm.is_object()) return error(where, "a map must be an object");
    std::string name, id;
    if (!optString(jm, "name", name, where) || !optId(jm, id, where)) return;
    if (name.empty()) return error(where, "a map needs a name");
    if (asset.findActionMap(name)) return error(where, "a second map named " + quoteText(name));
    auto map = std::make_unique<InputActionMap>();
    map->asset_ = &asset;
    map->name_ = name;
    map->id_ = id;
    if (jm.contains("actions") && !jm["actions"].is_array()) return error(where, "'actions' must be a list");
    if (jm.contains("bindings") && !jm["bindings"].is_array()) return error(where, "'bindings' must be a list");
    // Static so that the references below can bind to a lasting empty list instead of a copy.
    static const Json empty = Json::array();
    const Json& actions = jm.contains("actions") ? jm["actions"] : empty;
    // Actions are read before bindings because each binding looks up its action by name.
    for (size_t ai = 0; ai < actions.size(); ++ai)
      readAction(*map, actions[ai], where + ".actions[" + std::to_string(ai) + "]");
    const Json& bindings = jm.contains("bindings") ? jm["bindings"] : empty;
    InputAction* compositeOwner = nullptr;  // the action of the composite being read
    for (size_t bi = 0; bi < bindings.size(); ++bi)
      readBinding(*map, bindings[bi], where + ".bindings[" + std::to_string(bi) + "]", compositeOwner);
    // Runs once the bindings are complete, so parsed_ gets its full size on the first call and
    // stays in step with bindings_. Override paths from the JSON are parsed here too.
    for (auto& a : map->actions_)
      for (size_t i = 0; i < a->bindings_.size(); ++i) a->reparse(static_cast<int>(i));
    asset.maps_.push_back(std::move(map));
  }

  void readAction(InputActionMap& map, const Json& ja, const std::string& where) {
    if (!ja.is_object()) return error(where, "an action must be an object");
    std::string name, id, type = "Button", expected;
    if (!optString(ja, "name", name, where) || !optId(ja, id, where) || !optString(ja, "type", type, where) ||
        !optString(ja, "expectedControlType", expected, where))
      return;
    if (name.empty()) return error(where, "an action needs a name");
    if (name.find('/') != std::string::npos) return error(where, "action name " + quoteText(name) + " contains '/'");
    if (map.findAction(name)) return error(where, "a second action named " + quoteText(name));
    auto a = std::make_unique<InputAction>();
    a->map_ = &map;
    a->name_ = name;
    a->id_ = id;
    if (equalsIgnoreCase(type, "Button")) a->type_ = InputActionType::Button;
    else if (equalsIgnoreCase(type, "Value")) a->type_ = InputActionType::Value;
    else return error(where, "action " + quoteText(name) + ": type " + quoteText(type) + " is neither Button nor Value");
    // Without an expected type, a button action gets "Button" and a value action "Axis", which
    // makes it a single number.
    a->expectedControlType_ = expected.empty() ? (a->type_ == InputActionType::Button ? "Button" : "Axis") : expected;
    a->vector_ = a->type_ == InputActionType::Value && isVectorControlType(a->expectedControlType_);
    // The default is set before the JSON member is read, so the file can override it. By default a
    // value action accepts a control already held when enabled, and a button waits for its
    // release.
    a->initialStateCheck_ = a->type_ == InputActionType::Value;
    if (!optBool(ja, "initialStateCheck", a->initialStateCheck_, where)) return;
    map.actions_.push_back(std::move(a));
  }

  // Reads one binding and adds it to its action. compositeOwner carries over between calls: a
  // composite sets it, its parts leave it, and another binding clears it.
  void readBinding(InputActionMap& map, const Json& jb, const std::string& where, InputAction*& compositeOwner) {
    if (!jb.is_object()) {
      compositeOwner = nullptr;
      return error(where, "a binding must be an object");
    }
    InputBinding b;
    std::string id;
    bool ok = optString(jb, "name", b.name, where) && optString(jb, "path", b.path, where) &&
              optString(jb, "action", b.action, where) && optString(jb, "overridePath", b.overridePath, where) &&
              optBool(jb, "isComposite", b.isComposite, where) &&
              optBool(jb, "isPartOfComposite", b.isPartOfComposite, where) && optString(jb, "id", id, where);
    if (ok && b.isComposite && b.isPartOfComposite) {
      error(where, "a binding cannot be both a composite and a part");
      ok = false;
    }
    if (!ok) {
      if (!b.isPartOfComposite) compositeOwner = nullptr;
      return;
    }
    auto skip = [&](const std::string& why) {
      // A refused composite clears the owner, so its parts are refused too instead of joining an
      // earlier composite. A refused part leaves it, so the other parts still load.
      if (!b.isPartOfComposite) compositeOwner = nullptr;
      error(where, why);
    };
    if (!isBindingId(id)) return skip("binding id " + quoteText(id) + " is not in the 36-character form");
    b.id = toLowerAscii(id);
    if (!ids.insert(b.id).second) return skip("binding id " + quoteText(b.id) + " is used twice");
    InputAction* action = map.findAction(b.action);
    if (!action) return skip("binding names no action of map " + quoteText(map.name()) + " (" + quoteText(b.action) + ")");
    // Stores the action's own spelling, since the lookup ignored case.
    b.action = action->name();
    std::string why;
    if (b.isComposite) {
      if (!isCompositeKind(b.path)) return skip("composite " + quoteText(b.path) + " is not a 2DVector");
    } else {
      ControlPath p;
      if (!ControlPath::parse(b.path, p, &why)) return skip(why);
    }
    if (b.isPartOfComposite) {
      if (!compositeOwner) return error(where, "a composite part follows no composite");
      // Parts are found by their position behind the composite in the action's list, so a part of
      // another action would end up behind the wrong binding.
      if (compositeOwner != action) return error(where, "a composite part of another action than its composite");
      b.part = partFromName(b.name);
      if (b.part == CompositePart::None)
        return error(where, "composite part " + quoteText(b.name) + " is not up, down, left or right");
    }
    // A bad override costs only the override; the binding still loads with its own path.
    if (!b.overridePath.empty()) {
      ControlPath p;
      if (b.isComposite || !ControlPath::parse(b.overridePath, p, &why)) {
        error(where, "override path ignored: " + (b.isComposite ? std::string("a composite takes none") : why));
        b.overridePath.clear();
      }
    }
    // Must come before the move below, while b is still intact. Because another binding ends the
    // group, parts land directly behind their composite, which sample and bindingDisplayString
    // rely on.
    if (!b.isPartOfComposite) compositeOwner = b.isComposite ? action : nullptr;
    action->bindings_.push_back(std::move(b));
  }
};

std::shared_ptr<InputActionAsset> InputActionAsset::fromJson(std::string_view json, std::string name,
                                                             std::vector<std::string>* errors) {
  // Each call builds a new asset; only load caches.
  InputAssetLoader loader{std::move(name), errors, {}};
  return loader.build(json);
}

std::shared_ptr<InputActionAsset> InputActionAsset::load(std::string_view resourceName) {
  std::string key(resourceName);
  if (auto it = cache().find(key); it != cache().end()) return it->second;
  std::string text, why;
  std::shared_ptr<InputActionAsset> asset;
  if (!assetfile::readText(key + ".json", text, why)) {
    logError("input actions ", key, ": ", why);
    // An unreadable file gives an empty asset, which is cached below like a good one. Later calls
    // get the same object, without a second read or error line.
    asset = InputAssetLoader::make(key);
  } else {
    asset = fromJson(text, key);
  }
  cache()[key] = asset;
  if (Runtime::currentOrNull()) InputSystem::get();  // the frame loop dispatches its actions
  return asset;
}

}  // namespace eng
