/*
 * Switches the referenced object off whenever this component is enabled; nothing here switches it
 * on again.
 */
#include "core/HideOnShowStart.h"

ENG_REFLECT(HideOnShowStart) { r.field("obj", &HideOnShowStart::obj); }

void HideOnShowStart::onEnable() {
  if (obj) obj->setActive(false);
}
