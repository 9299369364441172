/*
 * Opens the merchant's panel, sells the selected item and closes again. While the shop is open
 * `ativo` and the SHOP state go together: update sets both, exitShop clears both, and update also
 * drops `ativo` when something else changes the state. The item buttons fill in `id`, `preco` and
 * `botaoTemp` from outside, so they must have done so before comprar charges the price or voltar
 * returns the focus.
 */
#include "player/shop.h"

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "engine/log/drop_errors.h"
#include "player/PlayerController.h"

namespace {
constexpr const char* kActionsAsset = "InputController";
constexpr const char* kMenuAction = "menu";
constexpr const char* kCancelAction = "cancel";
constexpr int kNoGoldSound = 18;  // SoundFX entry
constexpr const char* kNoGoldState = "buy_erro";
}  // namespace

ENG_REFLECT(shop) {
  using S = shop;
  r.field("BalaoAnimation", &S::BalaoAnimation);
  r.field("BalaoAnimationName", &S::BalaoAnimationName);
  r.field("panelShop", &S::panelShop);
  r.field("panelConfirma", &S::panelConfirma);
  r.field("fistSelectShop", &S::fistSelectShop);
  r.field("textoDescricao", &S::textoDescricao);
  r.field("id", &S::id);
  r.field("preco", &S::preco);
  r.field("dedo", &S::dedo);
  r.field("botaoTemp", &S::botaoTemp);
  r.field("GoldTxt", &S::GoldTxt);
  r.field("aninErro", &S::aninErro);
  r.field("item", &S::item);
  r.field("ativo", &S::ativo);
  r.method("interacao", &S::interacao);
  r.method("comprar", &S::comprar);
  r.method("voltar", &S::voltar);
  r.method("exitShop", &S::exitShop);
}

void shop::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  if (!_GameController) eng::logWarning("shop on '", gameObject().name, "': no game controller; the shop stays shut");
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  for (const char* name : {kMenuAction, kCancelAction}) {
    eng::InputAction* a = inputActions ? inputActions->findAction(name) : nullptr;
    if (!a) {
      eng::logWarning("shop: no action \"", name, "\"; it does not close the shop");
      continue;
    }
    if (a->name() == kMenuAction) a->enable();
    a->onCancelled(this, [this](const eng::InputCallbackContext&) { eng::dropErrors("shop.exitShop", [&] { exitShop(); }); });
  }
}

void shop::interacao() {
  eng::Animator* bubble = BalaoAnimation.get();
  if (!bubble || BalaoAnimationName.empty()) return;
  // Repeated calls leave the bubble alone while its state is already the current one.
  if (bubble->currentStateName() != BalaoAnimationName) bubble->play(BalaoAnimationName);
}

// The faced object is the merchant or one of its parts.
bool shop::facesMerchant() const {
  const ::PlayerController* p = PlayerController.get();
  const eng::GameObject* faced = p ? p->objeto.get() : nullptr;
  // Climbs from the faced object through its parents, so a child collider of the merchant counts
  // too; facing nothing ends the loop at once.
  for (const eng::GameObject* at = faced; at; at = at->parent())
    if (at == &gameObject()) return true;
  return false;
}

void shop::update() {
  ::_GameController* gc = _GameController.get();
  ::PlayerController* p = PlayerController.get();
  if (!gc || !p) return;
  // Whatever took the game out of the shop also closes it.
  if (ativo && gc->CurrentState != GameState::SHOP) {
    // Only the panel and the flag are reset. The state is left as it is, because it already holds
    // what took over from the shop, and the return keeps this same call from reopening.
    ativo = false;
    if (panelShop) panelShop->setActive(false);
    return;
  }
  // `ativo` and the GAMEPLAY test keep a held input from opening the shop twice.
  if (!(p->v > 0) || ativo || gc->CurrentState != GameState::GAMEPLAY || !facesMerchant()) return;
  ativo = true;
  gc->CurrentState = GameState::SHOP;
  if (panelShop) panelShop->setActive(true);
  if (eng::ui::Button* first = fistSelectShop.get()) {
    first->select();
    pointAt(first);
  }
  if (GoldTxt) GoldTxt->text = std::to_string(gc->gold);
}

void shop::pointAt(const eng::ui::Selectable* button, float left) const {
  if (!dedo || !button) return;
  const eng::Vec3 at = button->transform().position();
  // Shifts x only: a button at x 5 with `left` 2 puts the pointer at 3, while the default 0 puts
  // it right on the button.
  dedo->setPosition({at.x - left, at.y, at.z});
}

void shop::comprar() {
  ::_GameController* gc = _GameController.get();
  if (!gc) return;
  ::AudioController* audio = AudioController.get();
  // A price equal to the gold is accepted: 50 gold pays for an item at 50 and leaves 0.
  if (gc->gold < preco) {
    eng::logDebug("sem grana");
    if (aninErro) aninErro->play(kNoGoldState);
    if (audio && audio->sFX)
      ::AudioController::playEffect(audio->sFX.get(), audio->soundFX(kNoGoldSound), audio->sFX->volume());
    return;
  }
  // A negative index, one past the end and an empty entry all end up as null. This is settled
  // before the gold is touched, so the refusal below has nothing to give back.
  const eng::Prefab* offer = id >= 0 && static_cast<size_t>(id) < item.size() ? item[static_cast<size_t>(id)].get() : nullptr;
  if (!offer) {
    eng::logWarning("shop on '", gameObject().name, "': no item for sale at ", id, "; nothing is bought");
    return;
  }
  eng::logDebug("comprou");
  gc->gold -= preco;
  if (panelConfirma) panelConfirma->setActive(false);
  // Hiding the confirmation takes away the button that had the focus, so it returns to the item
  // button recorded by openBuy.
  if (eng::ui::Button* back = botaoTemp.get()) {
    back->select();
    pointAt(back);
  }
  if (GoldTxt) GoldTxt->text = std::to_string(gc->gold);
  // The pickup appears at the player's place, or at the merchant's own if there is no player.
  if (::PlayerController* p = PlayerController.get())
    eng::instantiate(*offer, p->transform().position(), p->transform().rotation());
  else
    eng::instantiate(*offer, transform().position(), transform().rotation());
}

// Backs out of the confirmation only: nothing is paid and the shop stays open.
void shop::voltar() {
  eng::logDebug("voltou");
  if (panelConfirma) panelConfirma->setActive(false);
  if (eng::ui::Button* back = botaoTemp.get()) {
    back->select();
    pointAt(back);
  }
}

void shop::exitShop() {
  ::_GameController* gc = _GameController.get();
  // Both actions call this on every release, in any state, so it must do nothing unless this shop
  // is the one open.
  if (!ativo || !gc || gc->CurrentState != GameState::SHOP) return;
  ativo = false;
  gc->CurrentState = GameState::GAMEPLAY;
  if (panelShop) panelShop->setActive(false);
}
