/*
 * Sends the onEnter calls when a trigger contact passes the enabled, once and tag checks.
 */
#include "engine/ui/trigger_calls.h"

#include "engine/behaviour/reflect.h"
#include "engine/physics/collider2d.h"

namespace eng::ui {

ENG_REFLECT_NAMED(TriggerCalls2D, "TriggerCalls2D") {
  r.field("tag", &TriggerCalls2D::tag);
  r.field("once", &TriggerCalls2D::once);
  r.field("onEnter", &TriggerCalls2D::onEnter);
}

void TriggerCalls2D::onTriggerEnter2D(Collider2D& other) {
  if (!enabled() || (once && fired_)) return;
  if (!tag.empty() && !other.gameObject().compareTag(tag)) return;
  // Set after the tag check, so a contact with another tag does not use it up.
  fired_ = true;
  invokeCalls(onEnter, gameObject());
}

}  // namespace eng::ui
