/*
 * Turns a touched pickup into mana, life or an inventory entry. `interacao` latches `active`,
 * shows the drop panel and branches on `classe`; food and mana change the game controller's
 * counters and remove the pickup at once. An inventory item either counts on a template already
 * listed or leaves the append to the routine `destroi`, which then removes the pickup. The count
 * lives on the shared template, so pickups pointing at the same one work on the same number.
 */
#include "player/item.h"

#include <algorithm>
#include <climits>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "core/_GameController.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"
#include "player/dropPanel.h"
#include "player/pickups.h"
#include "story/LanguageFile.h"

namespace {
constexpr int kMana = 3;
constexpr int kFood = 2;
constexpr int kInventory = 1;
constexpr float kManaEffectLife = 2.0f;
constexpr float kFoodEffectLife = 3.0f;
constexpr float kPanelTime = 3.0f;
constexpr double kAppendDelay = 0.02;
constexpr int kLanternItem = 12;
constexpr int kIceSwordItem = 11;
constexpr const char* kWoodenShieldId = "dfg54dfg0dfg98ret7dfg1a987d9ft8r76t56045687";

// A template's own item component (its stack count).
item* stackOf(eng::GameObject* entry) { return entry ? entry->getComponent<item>() : nullptr; }
}  // namespace

ENG_REFLECT(item) {
  r.field("classe", &item::classe);
  r.field("persist", &item::persist);
  r.field("id", &item::id);
  r.field("tipoDoItem", &item::tipoDoItem);
  r.field("idItem", &item::idItem);
  r.field("quantidade", &item::quantidade);
  r.field("active", &item::active);
  r.field("itemColetar", &item::itemColetar);
  r.field("efeito", &item::efeito);
  r.method("interacao", &item::interacao);
  r.method("ativaDropHudPanel", &item::ativaDropHudPanel);
  r.method("add", &item::add);
  r.method("destroi", &item::destroi);
}

void item::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
}

void item::fixedUpdate() {
  ::_GameController* gc = _GameController.get();
  if (!persist || !gc) return;
  if (std::find(gc->persist.begin(), gc->persist.end(), id) != gc->persist.end()) eng::destroy(&gameObject());
}

void item::interacao() {
  if (active) return;
  if (!_GameController) {
    eng::warnOnce("item:gc", "item: no game controller; items cannot be collected");
    return;
  }
  // Set only once the controller is known, so a pickup touched without one can still be collected
  // later.
  active = true;
  ativaDropHudPanel();
  switch (classe) {
    case kMana: restoreMana(); break;
    case kFood: eatFood(); break;
    case kInventory: takeIntoInventory(); break;
    default: break;  // shown, and inert from now on
  }
}

// Called from `interacao` after its controller check, so the reference is taken here without a
// test; `eatFood` and `takeIntoInventory` lean on the same check.
void item::restoreMana() {
  ::_GameController& gc = *_GameController;
  // At full mana, say 5 of 5, the sum 6 is cut back to 5 and the pickup is used up all the same.
  gc.Mpmin = std::min(gc.Mpmin + 1, gc.Mpmax);
  gc.updateMana();
  showEffect(kManaEffectLife);
  // `playPickupSound` dereferences `AudioController` untested, so its callers must check it first.
  if (AudioController) playPickupSound(AudioController->vida);
  eng::destroy(&gameObject());
}

void item::eatFood() {
  ::_GameController& gc = *_GameController;
  // The count stops at INT_MAX instead of overflowing; the achievement call below gets the total
  // including this piece.
  if (gc.quantidadeDeAlimentos < INT_MAX) ++gc.quantidadeDeAlimentos;
  AchievementController::call(&AchievementController::consumiualimentos, gc.quantidadeDeAlimentos);
  gc.HpMin = std::min(gc.HpMin + 1, gc.HpMax);
  // The argument true includes inactive children, so the hearts are refreshed even while the HUD
  // is hidden.
  if (auto* hearts = gc.gameObject().getComponentInChildren<::Hud>(true)) hearts->updatelifebar();
  showEffect(kFoodEffectLife);
  if (AudioController) playPickupSound(AudioController->vida);
  eng::destroy(&gameObject());
}

void item::takeIntoInventory() {
  ::_GameController& gc = *_GameController;
  // The achievement calls come before the template check, so they are made even when the item then
  // stays for lack of a template.
  if (idItem == kLanternItem) AchievementController::call(&AchievementController::Lanterna_analogica);
  else if (idItem == kIceSwordItem) AchievementController::call(&AchievementController::Espada_de_gelo);
  if (id == kWoodenShieldId) AchievementController::call(&AchievementController::pegouescudodemadeira);

  eng::GameObject* entry = entryTemplate();
  if (!entry) {
    eng::warnOnce(eng::str("item:itemColetar:", gameObject().name),
                  eng::str("item '", gameObject().name, "': no inventory template (itemColetar); it stays"));
    // `active` is already set by now, so the pickup remains in the world but no longer answers a
    // touch.
    return;
  }
  bool known = false;
  // A template may stand in the list more than once (the save record keeps names);
  // each of its places counts the piece.
  for (const eng::Ref<eng::GameObject>& e : gc.itemInventory) {
    // No break after a match: a template listed twice gains 2 on `quantidade` from one pickup, and
    // `add` runs twice.
    if (e.get() != entry) continue;
    known = true;
    if (item* stack = stackOf(entry)) ++stack->quantidade;
    eng::logDebug(entry->name, " adicionado ao inventario");
    add();
  }
  if (AudioController) playPickupSound(AudioController->buttonEquip);
  // A new entry must not remove the pickup yet, because `destroi` runs on this very object and
  // still needs it after the wait; the routine removes it at its end.
  if (known) eng::destroy(&gameObject());
  else startRoutine("destroi");
}

eng::Routine item::destroi() {
  co_await eng::wait(kAppendDelay);
  ::_GameController* gc = _GameController.get();
  eng::GameObject* entry = entryTemplate();
  // Both are fetched after the wait, as either may have gone during it. Leaving here appends
  // nothing and does not remove the pickup.
  if (!gc || !entry) co_return;
  // Another pickup of the same template may have appended it meanwhile: stack on it,
  // so the list never holds two entries sharing one count.
  auto& inv = gc->itemInventory;
  // If two pickups of one new template are taken within 0.02 s, the first appends it and the
  // second finds it here and adds one to its count.
  if (std::any_of(inv.begin(), inv.end(), [entry](const eng::Ref<eng::GameObject>& e) { return e.get() == entry; })) {
    if (item* stack = stackOf(entry)) ++stack->quantidade;
    eng::logDebug(entry->name, " adicionado ao inventario");
  } else {
    // The append leaves `quantidade` alone, so counting goes on from whatever the template already
    // holds.
    inv.emplace_back(entry);
    eng::logDebug("adicionou ", entry->name, " no inventario");
  }
  add();
  eng::destroy(&gameObject());
}

void item::ativaDropHudPanel() {
  ::_GameController* gc = _GameController.get();
  if (!gc || !gc->panelDropHud) {
    eng::warnOnce("item:panelDropHud", "item: the game controller has no panelDropHud; no drop panel is shown");
    return;
  }
  gc->panelDropHud->setActive(true);
  dropPanel = gc->panelDropHud->getComponent<::dropPanel>();
  if (!dropPanel) {
    eng::warnOnce("item:dropPanel", "item: panelDropHud has no dropPanel; it will not hide by itself");
    return;
  }
  // Written at each pickup, so a panel still showing from an earlier item starts its 3 s again.
  dropPanel->dropTime = kPanelTime;
  const std::string& name = textAt(gc->itensName, idItem, "itensName");
  if (const eng::Ref<eng::ui::Text>* label = pickups::entryOf(dropPanel->textName, 0, "item", "textName"))
    pickups::setText(*label, name);
}

void item::add() {
  // The id is not looked for first, so it can stand in the list more than once; `fixedUpdate` only
  // asks whether it is there.
  if (persist && _GameController) _GameController->persist.push_back(id);
}

void item::showEffect(float seconds) {
  if (!efeito || !PlayerController) return;
  eng::GameObject& player = PlayerController->gameObject();
  // The player is passed as the parent, so the effect belongs to the player and not to this
  // pickup, which is removed right afterwards.
  if (eng::GameObject* fx = eng::instantiate(efeito, player.transform().position(), transform().localRotation(), &player))
    eng::destroy(fx, seconds);
}

// The pickups' sounds play at the music volume.
void item::playPickupSound(const std::string& clip) {
  ::AudioController::playEffect(AudioController->sFX2.get(), clip, ::AudioController::volumeMaximoMusica);
}

// Gives the template's root itself rather than a new instance; the comparisons by identity in the
// inventory depend on that.
eng::GameObject* item::entryTemplate() const { return itemColetar ? itemColetar->root() : nullptr; }
