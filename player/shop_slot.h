#pragma once
// An item button of the shop: its price label, and on selection the shop's current
// item (unless `atualizapreco` is off), the pointer beside it and the item's damage
// range (a sword) or shield points (a shield) in the description. Clicked, it opens
// the purchase confirmation with its picture, name and price.
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

class _GameController;
class AudioController;
class shop;

class shop_slot : public eng::Behaviour, public eng::ui::SelectHandler {
  ENG_TYPE(shop_slot)

  int idSlot = 0;  // into the shop's `item` and the item tables
  int preco = 0;
  std::string classe = "espada";  // "espada" shows damage, "escudo" shield points
  bool atualizapreco = true;
  float correcao = 0;  // the pointer stands this far left of the button
  eng::Ref<eng::Transform> dedo;
  eng::Ref<eng::ui::Text> text_preco;
  eng::Ref<eng::ui::Text> itenName;
  eng::Ref<eng::ui::Image> imageSlot;
  eng::Ref<eng::GameObject> panelConfirma;
  eng::Ref<eng::ui::Button> fistSelectConfirm;
  eng::Ref<eng::ui::Image> imageConfirm;
  eng::Ref<eng::ui::Text> nomeItenSelecionado;
  eng::Ref<eng::ui::Text> text_precoConfirma;
  eng::Ref<::shop> shop;
  eng::Ref<::_GameController> _GameController;
  eng::Ref<::AudioController> AudioController;

  void awake() override;

  void onSelect() override { OnSelect(); }
  void OnSelect();
  void openBuy();

 private:
  std::string description() const;
};
