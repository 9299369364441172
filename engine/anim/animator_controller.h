#pragma once
// An animator controller: the state machine an Animator runs. Loaded from JSON under
// assets/animators/ by name (shared, cached until the statics reset), or built in code.
//
//   { "parameters": [ { "name": "Jump", "type": "trigger" },
//                     { "name": "grounded", "type": "bool", "default": true },
//                     { "name": "idAnimation", "type": "int" },
//                     { "name": "velocity", "type": "float", "default": 0.5 } ],
//     "clips": [
//       { "name": "attack", "length": 0.5, "loop": false,
//         "events":  [ { "time": 0.1, "function": "attStard" },
//                      { "time": 0.4, "function": "addcombo", "arg": 1 } ],   // arg: number or text
//         "tracks":  [ { "component": "chefe1", "field": "dash", "path": "",   // see Tracks below
//                        "keys": [ { "time": 0, "value": true }, { "time": 0.3, "value": false } ],
//                        "interpolate": false },
//                      { "path": "hit", "component": "GameObject", "field": "active",
//                        "keys": [ { "time": 0.1, "value": true }, { "time": 0.3, "value": false } ] },
//                      { "path": "hit", "component": "BoxCollider2D", "field": "enabled", "index": 0,
//                        "keys": [ { "time": 0, "value": false }, { "time": 0.1, "value": true } ] } ],
//         "sprites": [ { "time": 0, "sprite": "char_attack_0" }, { "time": 0.25, "sprite": "char_attack_1" } ] } ],
//     "states": [
//       { "name": "idle", "clip": "idle", "speed": 1,
//         "transitions": [
//           { "to": "attack", "conditions": [ { "param": "attack" } ] },
//           { "to": "run", "conditions": [ { "param": "idAnimation", "op": "equals", "value": 1 } ] } ] },
//       { "name": "attack", "clip": "attack",
//         "transitions": [ { "to": "idle", "exitTime": 1.0 } ] },
//       { "name": "look", "blend": { "param": "velocity",
//                                    "clips": [ { "threshold": 0, "clip": "idle" },
//                                               { "threshold": 1, "clip": "run" } ] } } ],
//     "anyState": [ { "to": "hurt", "conditions": [ { "param": "hit" } ] } ],
//     "defaultState": "idle" }
//
// Conditions: "op" is "if" (a trigger is set or a bool true; the default), "ifNot" (a
// bool false), "greater", "less" (int or float against "value"), "equals", "notEqual"
// (int). A transition fires when all its conditions hold and, with an "exitTime", when
// the state's normalized time reaches it (below 1 on a looping clip: each time a loop
// passes that fraction). The triggers it tests are consumed. "anyState" transitions are
// tried first and never lead back into the current state unless "canTransitionToSelf".
// Transitions are instant (no cross-fade). A state without a clip runs for 1 s a loop.
// A state with a "blend" picks its clip from a float parameter: the entry whose
// "threshold" lies nearest the parameter's value (halfway between two, the lower one);
// it follows the parameter while the state runs (see animator.h).
//
// Tracks. A track writes one value on an object: the animated object itself ("path"
// absent or "") or a descendant by a path of names under it ("arm/hand"; inactive
// objects are found too). What it writes is named by "component" and "field":
//   "GameObject", "active"    the object's active flag (true / false)
//   "Transform", <field>      the object's "localPosition", "position" (in the world),
//                             "localScale" ([x, y] keeps z, or [x, y, z]),
//                             "localEulerAngles" or "eulerAngles" (degrees: one number
//                             turns about z, or [x, y, z]); on an object whose kinematic
//                             body is in the simulation, position and turn about z are
//                             reached by moving the body in the next physics step (see
//                             Rigidbody2D::movePosition), so it carries what rests on it
//   <type>, "enabled"         the enabled flag of a component of that type (a collider, a
//                             sprite renderer, a behaviour, ...)
//   <type>, <field>           a reflected field of a component of that type, through the
//                             setter the type declares for it, so that it takes effect as
//                             a call from code would (a body's gravityScale, bodyType,
//                             simulated or velocity; a collider's offset, size or
//                             isTrigger; a source's volume; a slider's value)
// <type> is the component's type name as scene data writes it; "index" picks the nth
// component of that type on the object (0, the first, by default). A key's value holds
// from its time until the next key; with "interpolate" a number, or each number of a
// list (a vector [x, y, z], a colour [r, g, b, a]), runs linearly to the next key's
// value, so every key of such a track holds a number or a list of one length. A track
// writes when its value changes and on entering the state, so a value the game writes
// in between stands until then. An animator switched off (or on an inactive object)
// writes nothing and leaves the last values written in place. A missing object,
// component or field is a warning (once) and the track writes nothing. Scene data names
// an animator's controller only (Animator "controller"); the tracks live here.
//
// Errors name the controller and the place; a bad entry is left out, the rest loads.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

enum class AnimParamType { Trigger, Bool, Int, Float };
const char* animParamTypeName(AnimParamType t);

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Trigger;
  double defaultValue = 0;  // bools and triggers as 0 or 1
};

enum class AnimConditionOp { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
  int parameter = -1;
  AnimConditionOp op = AnimConditionOp::If;
  double threshold = 0;
};

struct AnimTransition {
  int target = -1;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;
  bool canTransitionToSelf = false;
};

struct AnimEvent {
  float time = 0;
  std::string function;
  std::any arg;  // int, float, std::string or empty
};

struct AnimKey {
  float time = 0;
  nlohmann::json value;
  std::vector<float> numbers;  // a number or a list of numbers, as numbers (set by prepare)
};

// What a track writes (see Tracks above).
enum class AnimTrackKind { Field, Enabled, Active, Transform };
enum class AnimTransformField { LocalPosition, Position, LocalScale, LocalEulerAngles, EulerAngles };

// Writes one value on the animated object or a descendant by path.
struct AnimTrack {
  std::string path;
  std::string component;
  std::string field;
  int index = 0;              // the nth component of that type on the object
  std::vector<AnimKey> keys;  // by time
  bool interpolate = false;   // numbers and lists of numbers; otherwise the last key holds
  AnimTrackKind kind = AnimTrackKind::Field;
  AnimTransformField transformField = AnimTransformField::LocalPosition;
  // Works on the keys' numbers (transforms, interpolation) rather than their values.
  bool numeric = false;

  // Checks the keys against what the track writes and sets kind; returns an error
  // text, or "" when the track can run.
  std::string prepare();
};

struct SpriteKey {
  float time = 0;
  std::string sprite;
};

struct AnimClip {
  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<AnimEvent> events;   // by time
  std::vector<AnimTrack> tracks;
  std::vector<SpriteKey> sprites;  // by time
};

// One clip of a blend state and the parameter value it stands for.
struct AnimBlendEntry {
  float threshold = 0;
  int clip = -1;
};

struct AnimState {
  std::string name;
  int clip = -1;
  float speed = 1;
  std::vector<AnimTransition> transitions;
  // A blend state: its clip is the entry whose threshold lies nearest this float
  // parameter (entries by threshold; clip above is then unused).
  int blendParameter = -1;
  std::vector<AnimBlendEntry> blend;
};

class AnimatorController {
 public:
  // "animators/<name>.json" under the assets folder; a missing or broken file logs an
  // error and gives an empty controller (shared too).
  static std::shared_ptr<const AnimatorController> load(std::string_view name);
  static std::shared_ptr<AnimatorController> fromJson(std::string_view json, std::string name,
                                                      std::vector<std::string>* errors = nullptr);

  std::string name;
  std::vector<AnimParameter> parameters;
  std::vector<AnimClip> clips;
  std::vector<AnimState> states;
  std::vector<AnimTransition> anyState;
  int defaultState = 0;

  int findState(std::string_view n) const;
  int findParameter(std::string_view n) const;
  int findClip(std::string_view n) const;
  // Sorts keys and events by time and prepares the tracks, leaving out (with an error)
  // those that cannot run (call after building one in code).
  void finish();
};

}  // namespace eng
