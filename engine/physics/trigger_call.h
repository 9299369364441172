#pragma once
// A trigger that calls methods by name when a collider with a given tag enters it: the
// way scene data says "when the player walks into this room, tell its controller".
//
//   {"type": "TriggerCall", "fields": {"tag": "Player", "calls": [
//      {"target": "sala2/respawn", "method": "destroi"},
//      {"target": "sala2/respawn", "method": "spawn"}]}}
//
// The object needs a 2D trigger collider (or a body whose trigger colliders report to
// it). Each 2D collider that starts touching it and whose own object has `tag` (an
// empty tag: any collider) makes every call of the list, in order, through
// GameObject::callMethod: a target that is switched off still gets its plain
// methods. A call without a target goes to the trigger's own object; a target that is
// gone is skipped with a warning; a method that no component of the target declares is
// an error line. A disabled TriggerCall makes no calls.
#include <string>
#include <vector>

#include "engine/behaviour/behaviour.h"
#include "engine/behaviour/reflect.h"

namespace eng {

class Collider2D;

// One call of a TriggerCall, in scene data {"target": "Path/To/Object", "method": "name"}
// (target null or left out: the trigger's own object).
struct TriggerMethodCall {
  Ref<GameObject> target;
  bool hasTarget = false;
  std::string method;
};

class TriggerCall : public Behaviour {
  ENG_TYPE(TriggerCall)
 public:
  std::string tag = "Player";
  std::vector<TriggerMethodCall> calls;

  void onTriggerEnter2D(Collider2D& other) override;
  // Makes the calls now, as an entering collider does.
  void fire();
};

template <>
struct FieldCodec<TriggerMethodCall> {
  static std::string read(const Json& j, TriggerMethodCall& v, LoadContext& ctx);
  static Json write(const TriggerMethodCall& v);
  static void copy(TriggerMethodCall& to, const TriggerMethodCall& from, const CloneMap& m);
};

}  // namespace eng
