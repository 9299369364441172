/*
 * Checks the id against two lists of the game controller and destroys the object on a match. The
 * checks at creation and on enabling act at once; the routine looks again later, to catch an id
 * that was written or listed in the meantime.
 */
#include "world/persistence/persist.h"

#include "core/_GameController.h"

namespace {
constexpr double kRoomCheckSeconds = 1.0;
}  // namespace

ENG_REFLECT(persist) {
  r.field("id", &persist::id);
  r.method("salas", &persist::salas);
}

::_GameController* persist::gc() {
  if (!_GameController) _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  if (!_GameController)
    eng::warnOnce("persist.gc", "persist: no game controller in the scene; nothing is looked up");
  return _GameController.get();
}

bool persist::goneIfIn(const std::vector<std::string>& list) {
  if (!persistIds::listed(list, id)) return false;
  eng::destroy(&gameObject());
  return true;
}

void persist::awake() {
  ::_GameController* g = gc();
  // Returning here keeps the routine from starting on an object that is about to go.
  if (g && goneIfIn(g->persist)) return;
  startRoutine("salas");
}

void persist::onEnable() {
  ::_GameController* g = gc();
  if (g && (goneIfIn(g->salasEncontradas) || goneIfIn(g->persist))) return;
  startRoutine("salas");
}

eng::Routine persist::salas() {
  co_await eng::wait(kRoomCheckSeconds);
  if (::_GameController* g = gc()) goneIfIn(g->salasEncontradas);
}
