/*
 * Gives the body one upward push at the start, then sets its sideways speed again in each physics
 * step, so friction or a bump cannot slow it for long.
 */
#include "world/objects/velho_run.h"

namespace {
constexpr float kHop = 150.0f;
}

ENG_REFLECT(velho_run) {
  r.field("Speed", &velho_run::Speed);
  r.field("rb", &velho_run::rb);
}

void velho_run::start() {
  if (!rb) rb = gameObject().getComponent<eng::Rigidbody2D>();
  if (!rb) {
    eng::warnOnce(eng::str("velho_run:", gameObject().serial()),
                  eng::str("velho_run on '", gameObject().name, "': no 2D body (rb); it stays where it is"));
    return;
  }
  rb->addForce({0, kHop});
}

void velho_run::fixedUpdate() {
  if (rb) rb->setVelocityX(Speed);
}
