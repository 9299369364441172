/*
 * Turns an entering collider that passes the tag filter into a list of methods called by name, and
 * carries those entries between scene JSON and memory. The enter handler filters and hands over to
 * fire(), which finds each target and calls it; the codec reads, writes and clones single entries.
 */
#include "engine/physics/trigger_call.h"

#include "engine/log/log.h"
#include "engine/physics/collider2d.h"

namespace eng {

ENG_REFLECT(TriggerCall) {
  r.field("tag", &TriggerCall::tag);
  r.field("calls", &TriggerCall::calls);
  r.method("fire", &TriggerCall::fire);
}

void TriggerCall::onTriggerEnter2D(Collider2D& other) {
  if (!enabled()) return;
  if (!tag.empty() && !other.gameObject().compareTag(tag)) return;
  fire();
}

void TriggerCall::fire() {
  // A call may destroy this object, so it is held by Ref and asked for again at each entry, with
  // null handled.
  Ref<GameObject> self(&gameObject());
  // A call may change this list or remove this component: the calls are those of now.
  const std::vector<TriggerMethodCall> now = calls;
  for (const TriggerMethodCall& c : now) {
    GameObject* target = c.hasTarget ? c.target.get() : self.get();
    if (!target) {
      logWarning("TriggerCall on '", self ? self->name : std::string("?"), "': the target of '", c.method,
                 "' is gone; skipped");
      continue;
    }
    if (!target->callMethod(c.method)) logError("TriggerCall: no component of '", target->name, "' has '", c.method, "'");
  }
}

std::string FieldCodec<TriggerMethodCall>::read(const Json& j, TriggerMethodCall& v, LoadContext& ctx) {
  if (!j.is_object()) return "expected a call {\"target\", \"method\"}, found " + jsonKindName(j);
  v = TriggerMethodCall{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "method") {
      if (!it->is_string() || it->get<std::string>().empty()) return "the call's method is not a name";
      v.method = it->get<std::string>();
    } else if (k == "target") {
      if (it->is_null()) continue;
      // Set for a non-null target, so fire() can tell a target that is gone from one never given.
      v.hasTarget = true;
      std::string err = FieldCodec<Ref<GameObject>>::read(*it, v.target, ctx);
      if (!err.empty()) return "the call's target: " + err;
    } else {
      return "unknown member '" + k + "' of a call";
    }
  }
  if (v.method.empty()) return "the call names no method";
  return {};
}

Json FieldCodec<TriggerMethodCall>::write(const TriggerMethodCall& v) {
  Json j = Json::object();
  j["target"] = v.hasTarget ? FieldCodec<Ref<GameObject>>::write(v.target) : Json(nullptr);
  j["method"] = v.method;
  return j;
}

void FieldCodec<TriggerMethodCall>::copy(TriggerMethodCall& to, const TriggerMethodCall& from, const CloneMap& m) {
  to = from;
  // The plain assignment still refers to the source's target; this second copy takes the clone map
  // into account.
  FieldCodec<Ref<GameObject>>::copy(to.target, from.target, m);
}

}  // namespace eng
