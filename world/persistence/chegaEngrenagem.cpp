/*
 * Looks the id up in the game controller's list every frame, so an id that is listed in mid-play
 * shows its gear without a scene reload.
 */
#include "world/persistence/chegaEngrenagem.h"

#include "core/_GameController.h"
#include "world/persistence/persistIds.h"

ENG_REFLECT(chegaEngrenagem) {
  r.field("id", &chegaEngrenagem::id);
  r.field("engrenagem", &chegaEngrenagem::engrenagem);
}

void chegaEngrenagem::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  if (!_GameController) eng::warnOnce("chegaEngrenagem.gc", "chegaEngrenagem: no game controller in the scene");
  if (!engrenagem) eng::logWarning("chegaEngrenagem on '", gameObject().name, "': no gear (engrenagem) to show");
}

void chegaEngrenagem::update() {
  // With no controller or no gear this does nothing, as start has already warned.
  if (_GameController && engrenagem && persistIds::listed(_GameController->persist, id)) engrenagem->setActive(true);
}
