#include "story/autochangetext.h"

#include "core/_GameController.h"
#include "story/LanguageFile.h"
#include "story/loadXML.h"

ENG_REFLECT(autochangetext) {
  r.field("_GameController", &autochangetext::_GameController);
  r.field("loadXML", &autochangetext::loadXML);
  r.field("id", &autochangetext::id);
  r.field("UI", &autochangetext::UI);
  r.field("menu", &autochangetext::menu);
  r.field("itemName", &autochangetext::itemName);
}

// Shown with its scene, the label wakes before the texts may have been read: it is
// filled at its start then, after the loaders have read theirs.
void autochangetext::onEnable() {
  if (started_) fill();
}

void autochangetext::start() {
  started_ = true;
  fill();
}

void autochangetext::fill() {
  eng::ui::Text* label = gameObject().getComponent<eng::ui::Text>();
  if (!label) {
    eng::warnOnce(eng::str("autochangetext.label:", gameObject().name),
                  eng::str("autochangetext on '", gameObject().name, "': no text label on its object"));
    return;
  }
  if (::loadXML* loader = loadXML.get()) {
    if (!loader->loaded()) return;
    label->text = textAt(loader->dialogos, id, "dialogos");
    return;
  }
  if (!_GameController) _GameController = ::_GameController::instance;
  if (!_GameController) _GameController = eng::rt().findObjectOfType<::_GameController>();
  ::_GameController* gc = _GameController.get();
  if (!gc) {
    eng::warnOnce(eng::str("autochangetext:", gameObject().name),
                  eng::str("autochangetext on '", gameObject().name, "': no game controller and no loader; the label stays"));
    return;
  }
  // Only the list that is shown is read.
  if (itemName) label->text = textAt(gc->itensName, id, "itensName");
  else if (menu) label->text = textAt(gc->menu, id, "menu");
  else label->text = textAt(gc->dialogos, id, "dialogos");
}
