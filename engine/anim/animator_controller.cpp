/*
 * Turns JSON text into an animator controller whose cross-references are plain indices, so that
 * running it needs no lookup of clips, target states or parameters by name. load serves a cached
 * controller or reads the file and hands the text to fromJson, which runs a Loader over the
 * document and ends with finish. The order matters: parameters and clips are stored first, because
 * states, blends and transitions look them up by name and keep their positions. Bad input does not
 * throw out of the Loader's own checks; it is logged, the entry is dropped or falls back to a
 * default, and loading goes on. finish sorts what is timed and prepares tracks again, so a
 * controller built in code gets the same treatment as a loaded one.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/assets/asset_file.h"
#include "engine/log/log.h"
#include "engine/res/json.h"
#include "engine/time/statics.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// The map is a local static, so it is built on first use and does not depend on the order in which
// globals of different source files are initialised.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
  static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> c;
  return c;
}
// Clearing drops only the cache's own references: an animator that still holds a controller keeps
// it alive, while the next load of that name reads the file again.
const StaticReset resetCache([] { cache().clear(); });

// Fills the controller it refers to, section by section. The controller and the errors list must
// outlive it, and errors may be null when the caller wants only the log. An index stored here is a
// position in the controller's vectors, which for parameters and clips can differ from the
// position in the JSON once an entry was left out.
struct Loader {
  AnimatorController& c;
  std::vector<std::string>* errors;

  // Only reports; the caller decides what to drop. The controller's name must already be set,
  // since each line starts with it.
  void error(const std::string& where, const std::string& what) {
    std::string line = c.name + ": " + (where.empty() ? "" : where + ": ") + what;
    logError("animator controller ", line);
    if (errors) errors->push_back(line);
  }

  // The result means "go on", not "found": a missing or null optional key gives true and leaves
  // out at the caller's default. A wrong type gives false even for an optional key, and an empty
  // text fails only when the key is required.
  bool str(const Json& j, const char* key, std::string& out, const std::string& where, bool required) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
      if (required) error(where, std::string("needs \"") + key + "\"");
      return !required;
    }
    if (!it->is_string()) {
      error(where, std::string("\"") + key + "\" must be a string");
      return false;
    }
    out = it->get<std::string>();
    if (required && out.empty()) {
      error(where, std::string("\"") + key + "\" is empty");
      return false;
    }
    return true;
  }
  // Follows the same rule as str: absent and optional is true with out untouched, so a state
  // without "speed" keeps 1.
  bool num(const Json& j, const char* key, float& out, const std::string& where, bool required) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
      if (required) error(where, std::string("needs \"") + key + "\"");
      return !required;
    }
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
      error(where, std::string("\"") + key + "\" must be a number");
      return false;
    }
    out = it->get<float>();
    return true;
  }
  // Takes integers from 0 to 1000 only. A value written as 2.0 is refused too, because the JSON
  // library keeps it as a floating-point number.
  bool count(const Json& j, const char* key, int& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1000) {
      error(where, std::string("\"") + key + "\" must be a whole number from 0");
      return false;
    }
    out = it->get<int>();
    return true;
  }
  // An absent flag leaves the member's own default in place, which is true for a clip's loop and
  // false for a track's interpolate.
  bool flag(const Json& j, const char* key, bool& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_boolean()) {
      error(where, std::string("\"") + key + "\" must be true or false");
      return false;
    }
    out = it->get<bool>();
    return true;
  }
  // Never returns null, so callers can loop without a check: an absent list, or one of the wrong
  // type after its error line, yields a shared empty array. Otherwise the pointer leads into the
  // document and is valid only as long as that is.
  const Json* list(const Json& j, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return &empty;
    if (!it->is_array()) {
      error(where, std::string("\"") + key + "\" must be a list");
      return &empty;
    }
    return &*it;
  }

  void parameters(const Json& root) {
    const Json& ps = *list(root, "parameters", "");
    for (size_t i = 0; i < ps.size(); ++i) {
      std::string where = "parameters[" + std::to_string(i) + "]";
      const Json& jp = ps[i];
      if (!jp.is_object()) {
        error(where, "must be an object");
        continue;
      }
      AnimParameter p;
      std::string type;
      if (!str(jp, "name", p.name, where, true) || !str(jp, "type", type, where, true)) continue;
      if (type == "trigger") p.type = AnimParamType::Trigger;
      else if (type == "bool") p.type = AnimParamType::Bool;
      else if (type == "int") p.type = AnimParamType::Int;
      else if (type == "float") p.type = AnimParamType::Float;
      else {
        error(where, "type " + quoteText(type) + " is not trigger, bool, int or float");
        continue;
      }
      // The first parameter of a name wins. Lookups are by name, so a second one could never be
      // reached.
      if (c.findParameter(p.name) >= 0) {
        error(where, "a second parameter named " + quoteText(p.name));
        continue;
      }
      // The default must match the declared type exactly: 1.5 for an int or 1 for a bool drops the
      // whole parameter, and so does any default on a trigger. Conditions that name a dropped
      // parameter then fail as well, and take their transitions with them.
      if (auto it = jp.find("default"); it != jp.end()) {
        if (p.type == AnimParamType::Bool && it->is_boolean()) p.defaultValue = it->get<bool>() ? 1 : 0;
        else if (p.type == AnimParamType::Int && it->is_number_integer()) p.defaultValue = it->get<double>();
        else if (p.type == AnimParamType::Float && it->is_number()) p.defaultValue = it->get<double>();
        else {
          error(where, "default of " + quoteText(p.name) + " does not fit its type");
          continue;
        }
      }
      c.parameters.push_back(std::move(p));
    }
  }

  void clips(const Json& root) {
    const Json& cs = *list(root, "clips", "");
    for (size_t i = 0; i < cs.size(); ++i) {
      std::string where = "clips[" + std::to_string(i) + "]";
      const Json& jc = cs[i];
      if (!jc.is_object()) {
        error(where, "must be an object");
        continue;
      }
      AnimClip clip;
      if (!str(jc, "name", clip.name, where, true) || !num(jc, "length", clip.length, where, true) ||
          !flag(jc, "loop", clip.loop, where))
        continue;
      // The length divides the time in the state to give normalized time, so zero must not get
      // through.
      if (!(clip.length > 0)) {
        error(where, "clip " + quoteText(clip.name) + " needs a length above 0");
        continue;
      }
      if (c.findClip(clip.name) >= 0) {
        error(where, "a second clip named " + quoteText(clip.name));
        continue;
      }
      const Json& evs = *list(jc, "events", where);
      for (size_t k = 0; k < evs.size(); ++k) {
        std::string w = where + ".events[" + std::to_string(k) + "]";
        AnimEvent e;
        if (!evs[k].is_object() || !num(evs[k], "time", e.time, w, true) ||
            !str(evs[k], "function", e.function, w, true))
          continue;
        // Both ends belong to the clip: on a clip of length 0.5, events at 0 and at 0.5 are kept
        // and one at 0.6 is dropped.
        if (e.time < 0 || e.time > clip.length) {
          error(w, "time " + std::to_string(e.time) + " lies outside the clip");
          continue;
        }
        // The type put into arg matters, because std::any gives a value back only as the exact
        // type stored. Whole numbers are tried as int first, so 1 arrives as an int and 1.0 as a
        // float; a whole number that jsonToInteger refuses is tried as a float. A null counts as
        // no argument.
        if (auto it = evs[k].find("arg"); it != evs[k].end() && !it->is_null()) {
          int whole = 0;
          float number = 0;
          if (it->is_number_integer() && jsonToInteger(*it, whole).empty()) e.arg = whole;
          else if (it->is_number() && jsonToFloat(*it, number).empty()) e.arg = number;
          else if (it->is_string()) e.arg = it->get<std::string>();
          else {
            error(w, "\"arg\" must be a number or a text");
            continue;
          }
        }
        clip.events.push_back(std::move(e));
      }
      const Json& trs = *list(jc, "tracks", where);
      for (size_t k = 0; k < trs.size(); ++k) {
        std::string w = where + ".tracks[" + std::to_string(k) + "]";
        AnimTrack t;
        if (!trs[k].is_object() || !str(trs[k], "component", t.component, w, true) ||
            !str(trs[k], "field", t.field, w, true) || !str(trs[k], "path", t.path, w, false) ||
            !flag(trs[k], "interpolate", t.interpolate, w) || !count(trs[k], "index", t.index, w))
          continue;
        const Json& keys = *list(trs[k], "keys", w);
        bool ok = true;
        // One bad key gives up the whole track. Skipping just that key would let the value before
        // it hold, or interpolate, across the gap.
        for (size_t q = 0; q < keys.size() && ok; ++q) {
          AnimKey key;
          if (!keys[q].is_object() || !num(keys[q], "time", key.time, w + ".keys[" + std::to_string(q) + "]", true) ||
              !keys[q].contains("value")) {
            error(w + ".keys[" + std::to_string(q) + "]", "a key needs \"time\" and \"value\"");
            ok = false;
            break;
          }
          key.value = keys[q]["value"];
          t.keys.push_back(std::move(key));
        }
        if (!ok) continue;
        // finish prepares the track again, but a failure caught here is reported with its place in
        // the JSON and also reaches the errors list.
        if (std::string err = t.prepare(); !err.empty()) {
          error(w, err);
          continue;
        }
        clip.tracks.push_back(std::move(t));
      }
      const Json& sps = *list(jc, "sprites", where);
      for (size_t k = 0; k < sps.size(); ++k) {
        std::string w = where + ".sprites[" + std::to_string(k) + "]";
        SpriteKey s;
        if (!sps[k].is_object() || !num(sps[k], "time", s.time, w, true) || !str(sps[k], "sprite", s.sprite, w, true))
          continue;
        clip.sprites.push_back(std::move(s));
      }
      c.clips.push_back(std::move(clip));
    }
  }

  // On false, t may be half filled, so callers store it only on true. State names must all be in
  // place before the first call, because the target is looked up at once. A single bad condition
  // refuses the whole transition: without that condition it would fire more readily than was
  // written.
  bool transition(const Json& jt, const std::string& where, AnimTransition& t) {
    if (!jt.is_object()) {
      error(where, "must be an object");
      return false;
    }
    std::string to;
    if (!str(jt, "to", to, where, true)) return false;
    t.target = c.findState(to);
    if (t.target < 0) {
      error(where, "no state " + quoteText(to) + " to go to");
      return false;
    }
    // hasExitTime is kept apart from the value because an exit time of 0 is valid and differs from
    // having none.
    if (jt.contains("exitTime") && !jt["exitTime"].is_null()) {
      if (!num(jt, "exitTime", t.exitTime, where, true)) return false;
      if (t.exitTime < 0) {
        error(where, "\"exitTime\" must not be negative");
        return false;
      }
      t.hasExitTime = true;
    }
    if (!flag(jt, "canTransitionToSelf", t.canTransitionToSelf, where)) return false;
    const Json& conds = *list(jt, "conditions", where);
    for (size_t k = 0; k < conds.size(); ++k) {
      std::string w = where + ".conditions[" + std::to_string(k) + "]";
      AnimCondition cond;
      // op starts as "if", which stands when the key is absent because str leaves its output
      // alone.
      std::string param, op = "if";
      if (!conds[k].is_object() || !str(conds[k], "param", param, w, true) || !str(conds[k], "op", op, w, false))
        return false;
      cond.parameter = c.findParameter(param);
      if (cond.parameter < 0) {
        error(w, "no parameter " + quoteText(param));
        return false;
      }
      // The comma expressions below set the op and whether it suits the type in one statement.
      // "greater" on a bool, for example, is a known op but leaves fits false, and the transition
      // is refused. Equality is offered for ints only, not for floats.
      AnimParamType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
      bool fits = false;
      if (op == "if") cond.op = AnimConditionOp::If, fits = type == AnimParamType::Trigger || type == AnimParamType::Bool;
      else if (op == "ifNot") cond.op = AnimConditionOp::IfNot, fits = type == AnimParamType::Bool;
      else if (op == "greater") cond.op = AnimConditionOp::Greater, fits = type == AnimParamType::Int || type == AnimParamType::Float;
      else if (op == "less") cond.op = AnimConditionOp::Less, fits = type == AnimParamType::Int || type == AnimParamType::Float;
      else if (op == "equals") cond.op = AnimConditionOp::Equals, fits = type == AnimParamType::Int;
      else if (op == "notEqual") cond.op = AnimConditionOp::NotEqual, fits = type == AnimParamType::Int;
      else {
        error(w, "unknown op " + quoteText(op));
        return false;
      }
      if (!fits) {
        error(w, "op " + quoteText(op) + " does not fit the " + animParamTypeName(type) + " " + quoteText(param));
        return false;
      }
      // Only comparisons read "value", and for them it is required; "if" and "ifNot" leave the
      // threshold at 0.
      if (cond.op != AnimConditionOp::If && cond.op != AnimConditionOp::IfNot) {
        float v = 0;
        if (!num(conds[k], "value", v, w, true)) return false;
        cond.threshold = v;
      }
      t.conditions.push_back(cond);
    }
    // With neither a condition nor an exit time there is nothing to wait for, so the transition
    // would hold at every step.
    if (!t.hasExitTime && t.conditions.empty()) {
      error(where, "a transition without conditions needs an exit time");
      return false;
    }
    return true;
  }

  // A failure leaves the state on its plain clip. blendParameter is set last, once at least one
  // entry has loaded, so in a loaded state a parameter of 0 or more means blend is not empty.
  void blend(const Json& jb, const std::string& where, AnimState& s) {
    std::string param;
    if (!jb.is_object()) return error(where, "must be an object");
    if (!str(jb, "param", param, where, true)) return;
    const int p = c.findParameter(param);
    if (p < 0) return error(where, "no parameter '" + param + "'");
    if (c.parameters[static_cast<size_t>(p)].type != AnimParamType::Float)
      return error(where, "'" + param + "' is a " + animParamTypeName(c.parameters[static_cast<size_t>(p)].type) +
                              ", not a float");
    const Json& entries = *list(jb, "clips", where);
    for (size_t k = 0; k < entries.size(); ++k) {
      std::string w = where + ".clips[" + std::to_string(k) + "]";
      AnimBlendEntry e;
      std::string clip;
      if (!entries[k].is_object() || !str(entries[k], "clip", clip, w, true) ||
          !num(entries[k], "threshold", e.threshold, w, true))
        continue;
      // Stored as a position in the controller's clips, which is why clips have to be loaded
      // before states.
      e.clip = c.findClip(clip);
      if (e.clip < 0) {
        error(w, "no clip '" + clip + "'");
        continue;
      }
      s.blend.push_back(e);
    }
    if (s.blend.empty()) return error(where, "no clips to blend; the state plays its \"clip\"");
    s.blendParameter = p;
  }

  // Runs over the list twice: the first pass creates one state per JSON entry, the second fills
  // them in. Since every entry gets a slot, c.states[i] and ss[i] stay the same state throughout,
  // even after a bad entry.
  void states(const Json& root) {
    const Json& ss = *list(root, "states", "");
    // Names first, so transitions may lead to states listed later.
    for (size_t i = 0; i < ss.size(); ++i) {
      std::string where = "states[" + std::to_string(i) + "]";
      AnimState s;
      if (!ss[i].is_object() || !str(ss[i], "name", s.name, where, true)) {
        if (!ss[i].is_object()) error(where, "must be an object");
        // An empty name marks a slot as failed: findState refuses empty names and the second pass
        // skips it.
        s.name.clear();
      } else if (c.findState(s.name) >= 0) {
        error(where, "a second state named " + quoteText(s.name));
        s.name.clear();
      }
      c.states.push_back(std::move(s));
    }
    for (size_t i = 0; i < ss.size(); ++i) {
      // The reference stays valid because this pass adds no states, so the vector does not
      // reallocate.
      AnimState& s = c.states[i];
      if (s.name.empty()) continue;
      std::string where = "states[" + std::to_string(i) + "]";
      std::string clip;
      // "clip" is optional. Absent, empty or unknown, it leaves the index at -1, and the state
      // still loads.
      if (str(ss[i], "clip", clip, where, false) && !clip.empty()) {
        s.clip = c.findClip(clip);
        if (s.clip < 0) error(where, "no clip " + quoteText(clip) + "; the state plays none");
      }
      if (auto it = ss[i].find("blend"); it != ss[i].end() && !it->is_null()) blend(*it, where + ".blend", s);
      if (num(ss[i], "speed", s.speed, where, false) && s.speed < 0) {
        error(where, "a negative speed is taken as 0");
        s.speed = 0;
      }
      const Json& ts = *list(ss[i], "transitions", where);
      for (size_t k = 0; k < ts.size(); ++k) {
        AnimTransition t;
        if (transition(ts[k], where + ".transitions[" + std::to_string(k) + "]", t)) s.transitions.push_back(t);
      }
    }
    // Entries that failed keep their place (indices stay right) but can never be found.
    const Json& any = *list(root, "anyState", "");
    // Goes through the same checks as a state's own transitions. The listed order is kept and
    // never sorted, as it decides which transition is tried first.
    for (size_t k = 0; k < any.size(); ++k) {
      AnimTransition t;
      if (transition(any[k], "anyState[" + std::to_string(k) + "]", t)) c.anyState.push_back(t);
    }
  }
};

}  // namespace

const char* animParamTypeName(AnimParamType t) {
  switch (t) {
    case AnimParamType::Trigger: return "trigger";
    case AnimParamType::Bool: return "bool";
    case AnimParamType::Int: return "int";
    case AnimParamType::Float: return "float";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "?";
}

int AnimatorController::findState(std::string_view n) const {
  // Failed states stay in the list with an empty name, so without this guard an empty search text
  // would find one of them.
  if (n.empty()) return -1;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findClip(std::string_view n) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {
// A number or a list of numbers as numbers; false for anything else.
bool asNumbers(const Json& v, std::vector<float>& out) {
  // Clearing first lets prepare run again on the same keys without piling up numbers. On false,
  // out may still hold the leading numbers of a list, as [1, "a"] leaves 1, so it is to be used
  // only after true.
  out.clear();
  if (v.is_number()) {
    out.push_back(v.get<float>());
    return true;
  }
  if (!v.is_array() || v.empty()) return false;
  for (const Json& e : v) {
    if (!e.is_number()) return false;
    out.push_back(e.get<float>());
  }
  return true;
}
}  // namespace

// Picks the kind from component and field, then checks every key's value against it. It can be run
// repeatedly: kind and numeric are set afresh and the keys' numbers rebuilt from their JSON
// values. Nothing here depends on the keys being in time order.
std::string AnimTrack::prepare() {
  if (keys.empty()) return "a track needs keys";
  if (index < 0) return "\"index\" must not be negative";
  numeric = false;
  if (component == "GameObject") {
    if (field != "active") return "an object track writes \"active\", not '" + field + "'";
    kind = AnimTrackKind::Active;
  } else if (component == "Transform") {
    kind = AnimTrackKind::Transform;
    if (field == "localPosition") transformField = AnimTransformField::LocalPosition;
    else if (field == "position") transformField = AnimTransformField::Position;
    else if (field == "localScale") transformField = AnimTransformField::LocalScale;
    else if (field == "localEulerAngles") transformField = AnimTransformField::LocalEulerAngles;
    else if (field == "eulerAngles") transformField = AnimTransformField::EulerAngles;
    else
      return "a transform track writes localPosition, position, localScale, localEulerAngles or eulerAngles, not '" +
             field + "'";
  } else {
    // Any other component name is accepted as it stands. Whether such a type or field exists is
    // not checked here, so a misspelt one still loads.
    kind = field == "enabled" ? AnimTrackKind::Enabled : AnimTrackKind::Field;
  }
  // Flags have nothing between true and false, so these kinds return with numeric still false,
  // even when interpolate is set.
  if (kind == AnimTrackKind::Active || kind == AnimTrackKind::Enabled) {
    for (const AnimKey& k : keys)
      if (!k.value.is_boolean()) return "\"" + field + "\" takes true or false, not " + k.value.dump();
    return {};
  }
  // Transform tracks use numbers even without interpolate; a plain field track keeps its JSON
  // values and needs no further check.
  numeric = kind == AnimTrackKind::Transform || interpolate;
  if (!numeric) return {};
  const bool angles =
      transformField == AnimTransformField::LocalEulerAngles || transformField == AnimTransformField::EulerAngles;
  for (AnimKey& k : keys) {
    if (!asNumbers(k.value, k.numbers))
      return kind == AnimTrackKind::Transform
                 ? "a transform track takes numbers, not " + k.value.dump()
                 : "an interpolated track takes numbers or lists of numbers, not " + k.value.dump();
    const size_t n = k.numbers.size();
    // Angles take one number or three, the other transform fields two or three. So 90 or [0, 0,
    // 90] suits localEulerAngles and [0, 90] does not, while [1, 2] suits localPosition and a lone
    // 5 does not.
    if (kind == AnimTrackKind::Transform && (angles ? (n != 1 && n != 3) : (n < 2 || n > 3)))
      return "'" + field + "' takes " + (angles ? "one number (about z) or three" : "two or three numbers") +
             ", not " + k.value.dump();
    // Interpolation pairs each number with the one at the same place in the next key, so all
    // counts must equal the first key's, which this loop has already filled. Without interpolate,
    // a transform track may mix [1, 2] and [1, 2, 3].
    if (interpolate && n != keys.front().numbers.size())
      return "the keys of an interpolated track must hold as many numbers as each other";
  }
  return {};
}

// The sorts are stable, so entries with equal times keep the order they were listed in.
// Transitions are left alone, since their order is their priority.
void AnimatorController::finish() {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  for (auto& clip : clips) {
    std::stable_sort(clip.events.begin(), clip.events.end(), byTime);
    std::stable_sort(clip.sprites.begin(), clip.sprites.end(), byTime);
    for (auto& t : clip.tracks) std::stable_sort(t.keys.begin(), t.keys.end(), byTime);
    // For tracks built in code this is the first check; for loaded ones it is the second. Errors
    // go to the log only, as there is no errors list here.
    std::erase_if(clip.tracks, [&](AnimTrack& t) {
      std::string err = t.prepare();
      if (!err.empty()) logError("animator controller ", name, ": clip '", clip.name, "': ", err);
      return !err.empty();
    });
  }
  // Entries listed with thresholds 1, 0, 0.5 end up as 0, 0.5, 1, so that neighbours in the list
  // are neighbours in value.
  for (auto& st : states)
    std::stable_sort(st.blend.begin(), st.blend.end(),
                     [](const AnimBlendEntry& a, const AnimBlendEntry& b) { return a.threshold < b.threshold; });
  // With no states at all this still gives 0, so a user of defaultState must first check that
  // states is not empty.
  if (defaultState < 0 || static_cast<size_t>(defaultState) >= states.size()) defaultState = 0;
}

// Never returns null. Text that does not parse, or whose root is not an object, gives a controller
// with its name and nothing else.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(std::string_view text, std::string name,
                                                                 std::vector<std::string>* errors) {
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  Loader l{*c, errors};
  Parsed<Json> doc = parseJson(text);
  if (!doc || !doc->is_object()) {
    l.error("", !doc ? "not valid JSON (" + doc.error() + ")" : "expected an object");
    return c;
  }
  const Json& root = doc.value();
  // The order is fixed: states look up both clips and parameters by name.
  l.parameters(root);
  l.clips(root);
  l.states(root);
  std::string def;
  // str also returns true when the key is absent; def is then empty and defaultState stays 0.
  if (l.str(root, "defaultState", def, "", false) && !def.empty()) {
    c->defaultState = c->findState(def);
    if (c->defaultState < 0) {
      l.error("", "no default state " + quoteText(def) + "; the first state is the default");
      // The -1 from findState has to go before the next step uses defaultState as an index.
      c->defaultState = 0;
    }
  }
  if (!c->states.empty() && c->states[static_cast<size_t>(c->defaultState)].name.empty()) {
    // The default entry was left out: take the first state that loaded.
    auto it = std::find_if(c->states.begin(), c->states.end(), [](const AnimState& s) { return !s.name.empty(); });
    // If no state loaded, the empty slots are removed so that none of them can be run. Otherwise,
    // with a failed entry at 0 and "idle" at 1, the default moves from 0 to 1.
    if (it == c->states.end()) c->states.clear();
    else c->defaultState = static_cast<int>(it - c->states.begin());
  }
  if (c->states.empty()) l.error("", "no states");
  c->finish();
  return c;
}

// Everyone who asks for a name shares one object, which is why it is handed out as const.
std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view name) {
  std::string key(name);
  if (auto it = cache().find(key); it != cache().end()) return it->second;
  std::string text, why;
  std::shared_ptr<const AnimatorController> c;
  if (!assetfile::readText("animators/" + key + ".json", text, why)) {
    logError("animator controller ", key, ": ", why);
    // A failed read is cached like a good one, so a missing file is tried and logged once, not on
    // every load, until the cache is cleared.
    auto empty = std::make_shared<AnimatorController>();
    empty->name = key;
    c = empty;
  } else {
    c = fromJson(text, key);
  }
  cache()[key] = c;
  return c;
}

}  // namespace eng
