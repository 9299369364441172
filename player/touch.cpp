/*
 * Writes the player's horizontal input from pointer enter and exit, through the player looked up
 * once in start.
 */
#include "player/touch.h"

#include "player/PlayerController.h"

ENG_REFLECT(touch) {
  r.field("Esquerda", &touch::Esquerda);
  r.field("Direita", &touch::Direita);
  r.field("jump", &touch::jump);
}

void touch::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController)
    eng::warnOnce("touch:player", eng::str("touch on '", gameObject().name, "': no player in the scene"));
}

void touch::onPointerEnter() {
  if (!PlayerController) return;
  // With both sides set, left wins; with neither set, the input is left alone.
  if (Esquerda) PlayerController->h = -1;
  else if (Direita) PlayerController->h = 1;
}

void touch::onPointerExit() {
  if (PlayerController && (Esquerda || Direita)) PlayerController->h = 0;
}
