/*
 * Connects one inventory slot button to the game controller. Selecting it hands the controller the
 * slot's index, item object and button, then fills the name and damage labels; using it hands over
 * index and item again and calls openitemInfo. Item texts and figures come from the controller's
 * parallel lists, indexed by idDoItem, while idSlot picks the slot's button.
 */
#include "core/slotInventario.h"

#include "core/AudioController.h"
#include "core/_GameController.h"

namespace {

constexpr int kDamageCaption = 51;         // menu
constexpr int kShieldPointsCaption = 140;  // dialogos; the number follows directly

void setText(const eng::Ref<eng::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// An entry of one of the controller's lists, or the type's default (one warning per
// list) past its end.
template <class T>
T at(const std::vector<T>& list, int index, const char* listName) {
  // The sign is tested before the cast, as -1 would turn into a huge size_t. With 5 entries, index
  // 4 is the last one read and 5 yields T{}.
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
  eng::warnOnce(eng::str("slotInventario.", listName),
                eng::str("slotInventario: index ", index, " is outside ", listName, " (", list.size(), " entries)"));
  return T{};
}

}  // namespace

ENG_REFLECT(slotInventario) {
  r.field("idSlot", &slotInventario::idSlot);
  r.field("idDoItem", &slotInventario::idDoItem);
  r.field("tipoDoItem", &slotInventario::tipoDoItem);
  r.method("usarItem", &slotInventario::usarItem);
}

void slotInventario::start() {
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
}

// Selected before its own start (a slot shown and chosen in one frame) it asks the
// published controller.
::_GameController* slotInventario::controller() {
  if (!_GameController) _GameController = ::_GameController::instance;
  if (!_GameController) eng::warnOnce("slotInventario.gc", "slotInventario: no game controller");
  return _GameController.get();
}

void slotInventario::onSelect() {
  ::_GameController* gc = controller();
  if (!gc) return;
  if (!AudioController) AudioController = gc->AudioController;
  if (AudioController) ::AudioController::playEffect(AudioController->sFX2.get(), AudioController->clic);
  // Both labels are cleared before the empty-slot return, so neither an empty slot nor an item
  // without figures keeps the last item's text.
  setText(gc->textName, "");
  setText(gc->txtdamage, "");
  if (gc->dedo) gc->dedo->setPosition(transform().position());
  gc->idSlot = idSlot;
  // Assigned even when null, so the controller does not hold on to the previously selected slot's
  // item.
  gc->objetoSlot = objetoSlot;
  gc->tempbuttonselect = gameObject().getComponent<eng::ui::Button>();
  eng::logDebug(gameObject().name, " was selected");
  if (!objetoSlot) {
    eng::logDebug("slot null");
    return;
  }
  eng::logDebug("a arma e ", at(gc->itensdescricao, idDoItem, "itensdescricao"));
  setText(gc->textName, at(gc->itensName, idDoItem, "itensName"));
  if (tipoDoItem == "espada") {
    // Minimum 3 and maximum 7 give the caption followed by ": 3-7".
    setText(gc->txtdamage, eng::str(at(gc->menu, kDamageCaption, "menu"), ": ", at(gc->danoMin, idDoItem, "danoMin"),
                                    "-", at(gc->danoMax, idDoItem, "danoMax")));
  } else if (tipoDoItem == "escudo") {
    setText(gc->txtdamage, eng::str(at(gc->dialogos, kShieldPointsCaption, "dialogos"),
                                    at(gc->EscudoPontos, idDoItem, "EscudoPontos")));
  }
}

void slotInventario::usarItem() {
  if (!objetoSlot) return;
  ::_GameController* gc = controller();
  if (!gc) return;
  gc->objetoSlot = objetoSlot;
  gc->idSlot = idSlot;
  gc->openitemInfo();
  // Set after openitemInfo, so this value replaces whatever that call leaves here; an idSlot
  // outside the list gives an empty reference.
  gc->tempbuttonselect = idSlot >= 0 && static_cast<size_t>(idSlot) < gc->slot.size()
                             ? gc->slot[static_cast<size_t>(idSlot)]
                             : eng::Ref<eng::ui::Button>();
}
