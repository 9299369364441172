/*
 * Starts a routine by name after asking the target's type for it, so an unknown name ends in a
 * warning and false.
 */
#include "player/pickups.h"

namespace pickups {

bool startNamed(eng::Behaviour* target, std::string_view name, std::string_view owner) {
  if (!target) return false;
  const eng::MethodInfo* m = target->type().findMethod(name);
  // A plain method of that name counts as missing too.
  if (!m || !m->isRoutine) {
    eng::warnOnce(eng::str(owner, ":routine:", target->type().name, ".", name),
                  eng::str(owner, ": ", target->type().name, " has no routine '", name, "'; it is not started"));
    return false;
  }
  return target->startRoutine(name);
}

}  // namespace pickups
