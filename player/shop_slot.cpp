/*
 * Connects one item button to the shop. OnSelect stores the slot's index and price in the shared
 * shop object and shows the description built from the game controller's tables; openBuy records
 * the button for the way back and fills the confirmation. openBuy does not write the index or
 * price itself, so the selection has to come first for the shop to charge what the confirmation
 * shows.
 */
#include "player/shop_slot.h"

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "player/shop.h"

namespace {
constexpr int kDamageWord = 51;   // menu entry
constexpr int kShieldWord = 140;  // dialogos entry

// Bounds-checked read: an index below 0 or equal to the size returns false and leaves `out`
// unchanged.
template <class T>
bool at(const std::vector<T>& list, int index, T& out) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  out = list[static_cast<size_t>(index)];
  return true;
}
}  // namespace

ENG_REFLECT(shop_slot) {
  using S = shop_slot;
  r.field("idSlot", &S::idSlot);
  r.field("preco", &S::preco);
  r.field("classe", &S::classe);
  r.field("atualizapreco", &S::atualizapreco);
  r.field("correcao", &S::correcao);
  r.field("dedo", &S::dedo);
  r.field("text_preco", &S::text_preco);
  r.field("itenName", &S::itenName);
  r.field("imageSlot", &S::imageSlot);
  r.field("panelConfirma", &S::panelConfirma);
  r.field("fistSelectConfirm", &S::fistSelectConfirm);
  r.field("imageConfirm", &S::imageConfirm);
  r.field("nomeItenSelecionado", &S::nomeItenSelecionado);
  r.field("text_precoConfirma", &S::text_precoConfirma);
  r.method("OnSelect", &S::OnSelect);
  r.method("openBuy", &S::openBuy);
}

void shop_slot::awake() {
  shop = eng::rt().findObjectOfType<::shop>(true);
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  AudioController = eng::rt().findObjectOfType<::AudioController>(true);
  // Written once; a later change of `preco` reaches the confirmation but not this label.
  if (text_preco) text_preco->text = std::to_string(preco);
}

std::string shop_slot::description() const {
  const ::_GameController* gc = _GameController.get();
  if (!gc) return {};
  std::string word;
  int low = 0, high = 0, points = 0;
  if (classe == "espada") {
    // All three entries must exist before any text is built. With 3 and 7 in the damage tables the
    // result is the word followed by ": 3-7".
    if (!at(gc->menu, kDamageWord, word) || !at(gc->danoMin, idSlot, low) || !at(gc->danoMax, idSlot, high)) {
      // The item number is part of the key, so each item with missing data gets its own warning.
      eng::warnOnce(eng::str("shop_slot.damage:", idSlot),
                    eng::str("shop_slot '", gameObject().name, "': no damage range or text for item ", idSlot));
      return {};
    }
    return word + ": " + std::to_string(low) + "-" + std::to_string(high);
  }
  if (classe == "escudo") {
    if (!at(gc->dialogos, kShieldWord, word) || !at(gc->EscudoPontos, idSlot, points)) {
      eng::warnOnce(eng::str("shop_slot.shield:", idSlot),
                    eng::str("shop_slot '", gameObject().name, "': no shield points or text for item ", idSlot));
      return {};
    }
    // No separator is added, so any spacing before the number has to come from the dialogue entry.
    return word + std::to_string(points);
  }
  // Any other `classe` gives an empty text, which clears the previous item's description.
  return {};
}

void shop_slot::OnSelect() {
  ::shop* s = shop.get();
  // With `atualizapreco` off the shop keeps its earlier index and price, though the pointer and
  // description still follow this button.
  if (s && atualizapreco) {
    s->id = idSlot;
    s->preco = preco;
  }
  if (dedo) {
    const eng::Vec3 here = transform().position();
    dedo->setPosition({here.x - correcao, here.y, here.z});
  }
  eng::logDebug(gameObject().name, " was selected");
  if (s && s->textoDescricao) s->textoDescricao->text = description();
  if (::AudioController* audio = AudioController.get()) ::AudioController::playEffect(audio->sFX2.get(), audio->clic);
}

void shop_slot::openBuy() {
  ::shop* s = shop.get();
  // Recorded before the focus moves on, because the shop's comprar and voltar return to this
  // button.
  if (s) s->botaoTemp = gameObject().getComponent<eng::ui::Button>();
  if (panelConfirma) panelConfirma->setActive(true);
  if (eng::ui::Button* first = fistSelectConfirm.get()) {
    first->select();
    if (dedo) {
      const eng::Vec3 there = first->transform().position();
      dedo->setPosition({there.x - correcao, there.y, there.z});
    }
  }
  if (imageConfirm && imageSlot) imageConfirm->sprite = imageSlot->sprite;
  if (text_precoConfirma) text_precoConfirma->text = std::to_string(preco);
  // Without a name label the text is emptied, so the previously confirmed item's name does not
  // linger.
  if (nomeItenSelecionado) nomeItenSelecionado->text = itenName ? itenName->text : std::string();
}
