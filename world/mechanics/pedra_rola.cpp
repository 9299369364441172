/*
 * Records the starting position, then loops in a routine that waits, stops the body and moves the
 * stone back.
 */
#include "world/mechanics/pedra_rola.h"

ENG_REFLECT(pedra_rola) {
  r.field("tempo", &pedra_rola::tempo);
  r.field("rb", &pedra_rola::rb);
  r.method("delay", &pedra_rola::delay);
}

void pedra_rola::start() {
  oldPosition = transform().position();
  if (!rb) eng::logWarning("pedra_rola on '", gameObject().name, "': no 3D body (rb)");
  startRoutine("delay");
}

eng::Routine pedra_rola::delay() {
  for (;;) {
    co_await eng::wait(tempo);
    // Without this the stone would begin its next run with the speed it had gathered.
    if (rb) rb->setVelocity({0, 0, 0});
    transform().setPosition(oldPosition);
  }
}
