#pragma once
// An inventory slot button of the pause menu. The game controller fills it with an
// inventory entry (`carregarInventario`); selecting it describes the entry (name, and
// the damage of a sword or the points of a shield) and makes it the controller's chosen
// slot, and its click (`usarItem`, bound to the button) opens the item panel. A slot
// without an entry ignores clicks.
#include <string>

#include "engine/engine.h"
#include "engine/ui/selectable.h"

class _GameController;
class AudioController;

class slotInventario : public eng::Behaviour, public eng::ui::SelectHandler {
  ENG_TYPE(slotInventario)

  eng::Ref<eng::GameObject> objetoSlot;  // the inventory entry shown, or none
  eng::Ref<::AudioController> AudioController;  // found by type at start-up
  eng::Ref<::_GameController> _GameController;  // found by type at start-up
  int idSlot = 0;  // this slot's index in the controller's `slot`
  int idDoItem = 0;
  std::string tipoDoItem;  // "espada", "escudo"; other types are not equippable

  void start() override;
  void onSelect() override;
  void usarItem();

 private:
  ::_GameController* controller();
};
