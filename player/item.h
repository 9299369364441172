#pragma once
// A collectible and an inventory entry. As a pickup in the world it reacts once to
// "interacao", in any game state: it names itself on the drop panel and then, by
// `classe`, gives one mana point (3), one life point (2) or goes into the inventory (1);
// any other class only shows the panel and stays, inert.
//
// The inventory holds the entry templates themselves (`itemColetar`), compared by
// identity: a template already there counts one more piece on its own `quantidade`; a
// new one is appended 0.02 s later by `destroi`. A one-time item (`persist`) records
// its `id` in the game controller's `persist` and removes itself on a physics step once
// its id is there, so items sharing an id vanish together.
#include <string>

#include "engine/engine.h"
#include "engine/scene/prefab.h"

class _GameController;
class PlayerController;
class AudioController;
class dropPanel;

class item : public eng::Behaviour {
  ENG_TYPE(item)

  int classe = 1;       // 1 inventory item, 2 food, 3 mana
  bool persist = false;  // a one-time world object with the persistence id `id`
  std::string id = "958dfg78g43h8rt7e24f84";
  std::string tipoDoItem = "espada";  // "espada" (sword) or "escudo" (shield)
  int idItem = 0;       // into itensName and the game controller's item tables
  int quantidade = 0;   // pieces of an inventory entry (on the template itself)
  bool active = false;  // already collected
  eng::Ref<eng::Prefab> itemColetar;  // the inventory entry this pickup stands for
  eng::Ref<eng::Prefab> efeito;       // shown on the player for food and mana
  eng::Ref<::_GameController> _GameController;    // found by type at start
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::AudioController> AudioController;    // found by type at start
  eng::Ref<::dropPanel> dropPanel;  // the drop panel's countdown, taken when shown

  void start() override;
  void fixedUpdate() override;

  void interacao();
  // Shows the drop panel with this item's name.
  void ativaDropHudPanel();
  // Records the persistence id when this is a one-time item.
  void add();
  // The delayed append of a new inventory entry.
  eng::Routine destroi();

 private:
  void restoreMana();
  void eatFood();
  void takeIntoInventory();
  void showEffect(float seconds);
  void playPickupSound(const std::string& clip);
  // The inventory entry of the template, or none.
  eng::GameObject* entryTemplate() const;
};
