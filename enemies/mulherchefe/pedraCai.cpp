/*
 * Polls ativo each frame and passes it on to larga(), where loop is a latch: it is set before the
 * release, so repeated calls detach the stone just once.
 */
#include "enemies/mulherchefe/pedraCai.h"

#include "engine/physics/physics.h"

ENG_REFLECT(pedraCai) {
  r.field("ativo", &pedraCai::ativo);
  r.field("loop", &pedraCai::loop);
  r.method("larga", &pedraCai::larga);
}

void pedraCai::update() {
  if (ativo) larga();
}

void pedraCai::larga() {
  if (loop) return;
  loop = true;
  gameObject().setParent(nullptr);
  if (auto* body = gameObject().getComponent<eng::Rigidbody>()) body->setUseGravity(true);
  else eng::warnOnce("pedraCai.body", eng::str("pedraCai: the stone '", gameObject().name, "' has no 3D body to fall with"));
}
