/*
 * Turns two layout flags on, waits and turns them off again, started by name on each enabling. The
 * flags end at false whatever they were before, since no earlier value is kept.
 */
#include "core/LayoutRefreshObj.h"

ENG_REFLECT(LayoutRefreshObj) {
  r.field("obj", &LayoutRefreshObj::obj);
  r.field("vObj", &LayoutRefreshObj::vObj);
  r.field("tempo", &LayoutRefreshObj::tempo);
  r.method("refresh", &LayoutRefreshObj::refresh);
}

void LayoutRefreshObj::onEnable() { startRoutine("refresh"); }

eng::Routine LayoutRefreshObj::refresh() {
  if (vObj) vObj->childControlHeight = true;
  if (obj) obj->childForceExpandWidth = true;
  co_await eng::wait(tempo);
  // Either group may have gone meanwhile.
  if (vObj) vObj->childControlHeight = false;
  if (obj) obj->childForceExpandWidth = false;
}
