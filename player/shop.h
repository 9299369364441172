#pragma once
// The merchant's shop. Facing the merchant and pushing up in free play opens it (game
// state SHOP, time running); the item buttons (`shop_slot`) choose what and at what
// price; confirming pays and drops the item's pickup onto the player, who collects it
// like any other. Releasing "menu" or "cancel" closes it.
//
// It opens only while the player faces this merchant: another object in front of the
// player (a plane trigger, a bed) never opens it. A purchase is refused, with nothing
// paid, when the chosen index has no template for sale.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

class _GameController;
class PlayerController;
class AudioController;

class shop : public eng::Behaviour {
  ENG_TYPE(shop)

  eng::Ref<eng::Animator> BalaoAnimation;  // the merchant's hint bubble
  std::string BalaoAnimationName;
  eng::Ref<eng::GameObject> panelShop;
  eng::Ref<eng::GameObject> panelConfirma;
  eng::Ref<eng::ui::Button> fistSelectShop;
  eng::Ref<eng::ui::Text> textoDescricao;
  int id = 0;     // the selected item's index in `item`
  int preco = 0;  // and its price
  eng::Ref<eng::Transform> dedo;
  eng::Ref<eng::ui::Button> botaoTemp;  // the item button that opened the confirmation
  eng::Ref<eng::ui::Text> GoldTxt;
  eng::Ref<eng::Animator> aninErro;  // "buy_erro"
  std::vector<eng::Ref<eng::Prefab>> item;  // the pickups for sale, by index
  bool ativo = false;
  eng::Ref<::_GameController> _GameController;
  eng::Ref<::PlayerController> PlayerController;
  eng::Ref<::AudioController> AudioController;

  std::shared_ptr<eng::InputActionAsset> inputActions;

  void start() override;
  void update() override;

  void interacao();  // the player faces the merchant
  void comprar();
  void voltar();
  void exitShop();
  // Moves the pointer beside a button, `left` units to its left.
  void pointAt(const eng::ui::Selectable* button, float left = 0) const;

 private:
  bool facesMerchant() const;
};
