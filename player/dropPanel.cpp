/*
 * Counts dropTime down and switches its object off once the value turns negative.
 */
#include "player/dropPanel.h"

ENG_REFLECT(dropPanel) {
  r.field("dropTime", &dropPanel::dropTime);
  r.field("textName", &dropPanel::textName);
}

void dropPanel::fixedUpdate() {
  if (dropTime >= 0) dropTime -= eng::Time::deltaTime;
  if (dropTime < 0) {
    // Showing the panel again needs a new dropTime, or the next step hides it.
    dropTime = 0;
    gameObject().setActive(false);
  }
}
