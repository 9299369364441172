/*
 * Swaps two effect objects when interacao is called: entry 0 goes off and entry 1 comes on, and a
 * missing entry skips only its own half.
 */
#include "world/zones/batColision.h"

ENG_REFLECT(batColision) {
  r.field("batFX", &batColision::batFX);
  r.method("interacao", &batColision::interacao);
}

void batColision::interacao() {
  if (batFX.size() < 2) {
    eng::warnOnce(eng::str("batColision:", gameObject().serial()),
                  eng::str("batColision on '", gameObject().name, "': batFX needs the resting bats and the swarm"));
  }
  if (batFX.size() > 0 && batFX[0]) batFX[0]->setActive(false);
  if (batFX.size() > 1 && batFX[1]) batFX[1]->setActive(true);
  eng::logDebug("chama morcegos");
}
