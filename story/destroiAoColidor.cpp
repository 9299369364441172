/*
 * Filters trigger contacts by tag and destroys the referenced object, not its own.
 */
#include "story/destroiAoColidor.h"

#include "engine/physics/physics3d.h"

namespace {
constexpr const char* kProbeTag = "cantras";
}

ENG_REFLECT(destroiAoColidor) { r.field("obj", &destroiAoColidor::obj); }

void destroiAoColidor::onTriggerEnter(eng::Collider3D& other) {
  if (other.gameObject().tag != kProbeTag) return;
  if (!obj) {
    // The object's name is part of the key, so differently named triggers warn separately.
    eng::warnOnce("destroiAoColidor." + gameObject().name,
                  "destroiAoColidor on '" + gameObject().name + "': no object to remove");
    return;
  }
  eng::destroy(obj.get());
  eng::logDebug("destruiu o guarda");
}
