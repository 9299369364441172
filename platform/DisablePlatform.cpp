/*
 * Destroys the objects in AndroidObj during awake(), skipping empty references; the other lists
 * are only registered.
 */
#include "platform/DisablePlatform.h"

ENG_REFLECT(DisablePlatform) {
  r.field("switObjects", &DisablePlatform::switObjects);
  r.field("PS5Objects", &DisablePlatform::PS5Objects);
  r.field("AndroidObj", &DisablePlatform::AndroidObj);
}

void DisablePlatform::awake() {
  for (const auto& o : AndroidObj)
    if (o) eng::destroy(o.get());
}
