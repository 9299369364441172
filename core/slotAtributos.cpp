/*
 * Reacts to focus landing on an attribute button by updating the game controller's shared widgets.
 * References found at creation are reused on each selection; a missing one is fetched again, the
 * controller from its published instance and the audio from that controller.
 */
#include "core/slotAtributos.h"

#include "core/AudioController.h"
#include "core/_GameController.h"

ENG_REFLECT(slotAtributos) { r.field("id", &slotAtributos::id); }

void slotAtributos::awake() {
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
}

void slotAtributos::onSelect() {
  if (!_GameController) _GameController = ::_GameController::instance;
  ::_GameController* gc = _GameController.get();
  if (!gc) {
    eng::warnOnce("slotAtributos.gc", "slotAtributos: no game controller");
    return;
  }
  if (gc->dedoAtributos) gc->dedoAtributos->setPosition(transform().position());
  if (gc->textAtributoDescricao) {
    if (id >= 0 && static_cast<size_t>(id) < gc->menu.size()) gc->textAtributoDescricao->text = gc->menu[static_cast<size_t>(id)];
    else {
      // An id of -1, or one equal to the menu's size, blanks the label so the previously selected
      // button's description does not linger.
      eng::warnOnce("slotAtributos.menu", eng::str("slotAtributos: no menu text ", id));
      gc->textAtributoDescricao->text.clear();
    }
  }
  eng::logDebug(gameObject().name, " was selected");
  if (!AudioController) AudioController = gc->AudioController;
  if (AudioController) ::AudioController::playEffect(AudioController->sFX2.get(), AudioController->clic);
}
