/*
 * Compares the board's own active flag with the panel's visibility each frame and calls setActive
 * only when they differ.
 */
#include "world/rooms/mapaMundo.h"

ENG_REFLECT(mapaMundo) {
  r.field("painel", &mapaMundo::painel);
  r.field("quadro", &mapaMundo::quadro);
}

void mapaMundo::start() {
  if (!painel) eng::logWarning("mapaMundo on '", gameObject().name, "': no map panel to follow; the board stays hidden");
}

void mapaMundo::update() {
  if (!quadro) return;
  const bool show = painel && painel->activeInHierarchy();
  if (quadro->activeSelf() != show) quadro->setActive(show);
}
