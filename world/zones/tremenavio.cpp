/*
 * Puts an animator into its sway or still state according to balancar, without checking which
 * collider made the contact.
 */
#include "world/zones/tremenavio.h"

#include "engine/physics/collider2d.h"

namespace {
constexpr const char* kSwayState = "camera_boat";
constexpr const char* kStillState = "New State";
}  // namespace

ENG_REFLECT(tremenavio) {
  r.field("balancar", &tremenavio::balancar);
  r.field("canAnimation", &tremenavio::canAnimation);
}

void tremenavio::onTriggerEnter2D(eng::Collider2D&) {
  eng::logDebug("navio balanca");
  if (!canAnimation) {
    eng::warnOnce(eng::str("tremenavio:", gameObject().serial()),
                  eng::str("tremenavio on '", gameObject().name, "': no canAnimation to sway"));
    return;
  }
  if (balancar) {
    // The other branch leaves the animator disabled, so it has to be enabled again here before the
    // sway can run.
    canAnimation->setEnabled(true);
    canAnimation->play(kSwayState);
  } else {
    canAnimation->play(kStillState);
    canAnimation->setEnabled(false);
  }
}
