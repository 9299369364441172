/*
 * Looks up an AudioController once on waking; selecting without one stays silent.
 */
#include "core/beep.h"

ENG_REFLECT(beep) { (void)r; }

void beep::awake() { AudioController = eng::rt().findObjectOfType<::AudioController>(); }

void beep::onSelect() {
  if (!AudioController) return;
  ::AudioController::playEffect(AudioController->sFX2, AudioController->clic);
}
