// The pause menu of the play scene: opening and closing, the tab row, the inventory
// list with its item panels (equip, unequip, destroy an amount), the status page and
// the return to the title.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/AudioController.h"
#include "core/_GameController.h"
#include "core/slotInventario.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "player/item.h"

namespace {

constexpr float kMenuMusicShare = 0.3f;       // the music goes on under the menu at this share
constexpr double kButtonGuardSeconds = 0.02;  // real time
constexpr float kItemPanelLeft = 75.0f;       // the item panels open this far left of their slot
constexpr float kConfigPointerLeft = 20.0f;
constexpr int kTabCount = 3;  // inventory, skills, options
constexpr int kUndestroyableItem = 12;
constexpr int kBootsDescription = 96;      // dialogos
constexpr int kMenuSound = 10;             // SoundFX
constexpr float kLifeBarPerPoint = 0.1f * 0.5f;  // full at 20 life points
constexpr float kManaBarPerPoint = 0.2f * 0.5f;  // full at 10 mana
constexpr float kOwnedAlpha = 255.0f;  // far above opaque: the skills tab reads it as "owned"
constexpr int kArmourCount = 8;
constexpr int kSkillBase = 8;  // skills-tab slots 8 to 11: boomerang, pig, bomb, bat
constexpr const char* kTitleScene = "Titulo";
constexpr const char* kKeeperType = "saveLoad";
constexpr const char* kTitleWatch = "watchTitleLoad";

void show(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}

// An entry of a scene-data list, or none (one warning per list) past its end.
template <class T>
const T* entryAt(const std::vector<T>& list, long long index, const char* listName) {
  if (index >= 0 && static_cast<unsigned long long>(index) < list.size()) return &list[static_cast<size_t>(index)];
  eng::warnOnce(eng::str("_GameController.pause.", listName),
                eng::str("_GameController: index ", index, " is outside ", listName, " (", list.size(), " entries)"));
  return nullptr;
}

std::string textAt(const std::vector<std::string>& list, long long index, const char* listName) {
  const std::string* s = entryAt(list, index, listName);
  return s ? *s : std::string();
}

template <class T>
T valueAt(const std::vector<T>& list, long long index, const char* listName) {
  const T* v = entryAt(list, index, listName);
  return v ? *v : T{};
}

item* itemOf(const eng::Ref<eng::GameObject>& entry) { return entry ? entry->getComponent<item>() : nullptr; }

// A tab icon's "move" or "idle": the last one asked for wins, also within one frame.
void trigger(const eng::Ref<eng::GameObject>& icon, std::string_view name) {
  auto* a = icon ? icon->getComponent<eng::Animator>() : nullptr;
  if (!a) return;
  const std::string_view other = name == "move" ? "idle" : "move";
  if (a->hasParameter(other)) a->resetTrigger(other);
  a->setTrigger(name);
}

void tint(const eng::Ref<eng::GameObject>& icon, eng::Color c) {
  if (!icon) return;
  if (auto* image = icon->getComponent<eng::ui::Image>()) image->color = c;
}

void select(const eng::Ref<eng::ui::Button>& button) {
  if (button) eng::ui::setSelected(&button->gameObject());
}

void setInteractable(const eng::Ref<eng::ui::Button>& button, bool on) {
  if (button) button->interactable = on;
}

int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Every save-slot keeper of the run (the keeper survives scene loads).
std::vector<eng::GameObject*> keepers() {
  std::vector<eng::GameObject*> found;
  if (!eng::TypeRegistry::find(kKeeperType)) return found;
  for (const auto& go : eng::rt().objects())
    if (!go->isBeingDestroyed() && !go->isTemplate() && go->getComponent(kKeeperType)) found.push_back(go.get());
  return found;
}

}  // namespace

// ---------------------------------------------------------------- opening and closing

void _GameController::OpenMenu() {
  // A scene without a pause menu does not pause.
  if (!Pause) {
    eng::warnOnce("_GameController.Pause", "_GameController: no pause menu root (Pause); the game does not pause");
    return;
  }
  const bool open = Pause->activeSelf();
  // Only free play at normal speed stops time for the menu; any caller (the menu
  // action, a touch button, the gamepad-loss pause) goes through this gate.
  if (!open && !(CurrentState == GameState::GAMEPLAY && eng::Time::timeScale == 1.0f)) {
    eng::logDebug("_GameController: the pause menu opens only in free play at normal speed");
    return;
  }
  pauseState = !open;
  Pause->setActive(pauseState);
  if (pauseState) openPause();
  else closePause();
}

void _GameController::openPause() {
  danoMinimoStatus = valueAt(danoMin, id, "danoMin");
  danoMaximoStatus = clampToInt(static_cast<long long>(valueAt(danoMax, id, "danoMax")) + bonusStr + STR);
  setText(GoldTxt, std::to_string(gold));
  gameObject().sendMessage("textAtributo");  // the attribute texts, where that screen is built
  if (::AudioController* audio = AudioController.get()) {
    if (audio->sMusic) audio->sMusic->setVolume(kMenuMusicShare * ::AudioController::volumeMaximoMusica);
    if (audio->sFX) audio->sFX->setVolume(0);
    if (audio->sFX2) audio->sFX2->setVolume(0);
  }
  eng::Time::timeScale = 0;
  eng::ui::setSelected(nullptr);  // the tab row has no selected button
  opensinventory();
  CurrentState = GameState::PAUSE;
  if (dedo) dedo->gameObject().setActive(true);
  placePointer(iconInventory.get());
  atualinaTempo();

  const bool armour[kArmourCount] = {botas, luvas, capacete, peito, capa, colar, anel, brinco};
  const bool skillOwned[] = {bumerangue, pig, bomba, bat};
  auto markOwned = [this](int i) {
    if (static_cast<size_t>(i) >= skillSlots.size() || !skillSlots[static_cast<size_t>(i)]) return;
    eng::ui::Image& icon = *skillSlots[static_cast<size_t>(i)];
    icon.color.a = kOwnedAlpha;
    if (const std::string* sprite = entryAt(skillMenuIcons, i, "skillMenuIcons")) icon.sprite = *sprite;
  };
  for (int i = 0; i < kArmourCount; ++i) {
    if (!armour[i]) continue;
    if (static_cast<size_t>(i) < slotsDoInventario.size() && slotsDoInventario[static_cast<size_t>(i)])
      if (const std::string* sprite = entryAt(NovoSlotsDoInventario, i, "NovoSlotsDoInventario"))
        slotsDoInventario[static_cast<size_t>(i)]->sprite = *sprite;
    markOwned(i);
  }
  for (int k = 0; k < 4; ++k)
    if (skillOwned[k]) markOwned(kSkillBase + k);
}

void _GameController::closePause() {
  if (::AudioController* audio = AudioController.get()) {
    if (audio->sFX) audio->sFX->setVolume(::AudioController::volumeMaximoFX);
    if (audio->sFX2) audio->sFX2->setVolume(::AudioController::volumeMaximoFX);
    if (audio->sMusic) audio->sMusic->setVolume(::AudioController::volumeMaximoMusica);
  }
  eng::Time::timeScale = 1.0f;
  CurrentState = GameState::GAMEPLAY;
  iconAba = 0;
  for (auto* panel : {&inventory, &skills, &itemconfirm, &descricao, &unknowpanel})
    show(*panel, false);
  // Closed from inside a panel (a touch button), the panels inside must not come back
  // with the next opening, nor a hidden button stay selected.
  for (auto* panel : {&itemconfirm2, &itemconfirmEspada, &panelDestroi, &panelconfirmaHome})
    show(*panel, false);
  eng::ui::setSelected(nullptr);
  shieldiconsheck();
}

void _GameController::shieldiconsheck() {
  show(panelShield, false);
  if (EscudoEqupedo) show(panelShield, true);
}

// ---------------------------------------------------------------- menu input

// The back step, by state. The menu action ("menu" released) and the cancel action
// ("cancel" performed) share it; only the menu action opens the menu (in the handler).
void _GameController::menuBack(bool menuAction) {
  switch (CurrentState) {
    case GameState::INVENTORY:
      if (menuAction) eng::logDebug("click inventory");
      [[fallthrough]];
    case GameState::SKILL:
    case GameState::CONFIG:
      backToTabRow();
      break;
    case GameState::PAUSE:
      // A menu state without its menu shown (set from outside) closes all the same.
      if (Pause && Pause->activeSelf()) OpenMenu();
      else {
        pauseState = false;
        closePause();
      }
      shieldiconsheck();
      break;
    case GameState::ITEMINFO:
      closeItemInfo();
      break;
    case GameState::DESTROI:
      show(panelDestroi, false);
      closeItemInfo();
      break;
    default:
      break;
  }
}

void _GameController::backToTabRow() {
  const GameState from = CurrentState;
  CurrentState = GameState::PAUSE;
  eng::ui::setSelected(nullptr);
  const eng::Ref<eng::GameObject>& icon = from == GameState::SKILL    ? iconSkill
                                          : from == GameState::CONFIG ? iconUnknow
                                                                      : iconInventory;
  trigger(icon, "move");
  placePointer(icon.get());
}

void _GameController::enterTab() {
  if (CurrentState != GameState::PAUSE) return;
  switch (iconAba) {
    case 0:
      if (itemInventory.empty()) return;  // nothing to choose: the tab row keeps the focus
      CurrentState = GameState::INVENTORY;
      select(inventoryBT);
      trigger(iconInventory, "idle");
      for (size_t i = 0; i < itemInventory.size(); ++i) eng::logDebug("abriu inventario");
      startRoutine(delaySlotsInventory(inventoryBT), "delaySlotsInventory");
      break;
    case 1:
      CurrentState = GameState::SKILL;
      trigger(iconInventory, "idle");
      eng::logDebug("abriu skill");
      select(primeirobotaoskill);
      startRoutine(delaySlotsInventory(primeirobotaoskill), "delaySlotsInventory");
      placePointer(primeirobotaoskill ? &primeirobotaoskill->gameObject() : nullptr);
      show(descricao, true);
      setText(textName, "");
      setText(txtdamage, "");
      if (botas) setText(txtdamage, textAt(dialogos, kBootsDescription, "dialogos"));
      break;
    case 2:
      CurrentState = GameState::CONFIG;
      trigger(iconInventory, "idle");
      eng::logDebug("abriu skill");
      select(primeirobotaoconfig);
      startRoutine(delaySlotsInventory(primeirobotaoconfig), "delaySlotsInventory");
      placePointer(primeirobotaoconfig ? &primeirobotaoconfig->gameObject() : nullptr, kConfigPointerLeft);
      setText(textName, "");
      setText(txtdamage, "");
      break;
    default:
      break;
  }
}

eng::Routine _GameController::delaySlotsInventory(eng::Ref<eng::ui::Button> button) {
  if (!button) co_return;
  button->interactable = false;
  co_await eng::waitRealtime(kButtonGuardSeconds);
  if (button) button->interactable = true;
}

void _GameController::toquefrente() { menuStep(1); }
void _GameController::toquetras() { menuStep(-1); }

void _GameController::menuStep(int direction) {
  if (CurrentState == GameState::PAUSE) {
    if ((direction > 0 && iconAba < kTabCount - 1) || (direction < 0 && iconAba > 0)) {
      audiobip();
      iconAba += direction;
      selecticon();
    }
  } else if (CurrentState == GameState::DESTROI) {
    if (direction > 0 && quantidadeDestroi < quantidade) {
      ++quantidadeDestroi;
      audiobip();
    } else if (direction < 0 && quantidadeDestroi > 1) {
      --quantidadeDestroi;
      audiobip();
    }
    writeDestroyAmount();
  }
}

// ---------------------------------------------------------------- tabs

void _GameController::showTab(int tab) {
  const eng::Ref<eng::GameObject>* icons[kTabCount] = {&iconInventory, &iconSkill, &iconUnknow};
  for (int i = 0; i < kTabCount; ++i) {
    tint(*icons[i], i == tab ? colorTrue : colorFalse);
    trigger(*icons[i], i == tab ? "move" : "idle");
  }
  if (tab == 0) opensinventory();
  else if (tab == 1) openskills();
  else if (tab == 2) openUnknow();
}

void _GameController::selecticon() { showTab(iconAba); }

void _GameController::opensinventory() {
  tint(iconInventory, colorTrue);
  tint(iconSkill, colorFalse);
  tint(iconUnknow, colorFalse);
  carregarInventario();
  show(inventory, true);
  show(descricao, true);
  show(skills, false);
  show(unknowpanel, false);
  placePointer(iconInventory.get());
  xp();
  atualizaStatus();
  sombeep();
}

void _GameController::openskills() {
  show(skills, true);
  show(inventory, false);
  show(descricao, false);
  show(unknowpanel, false);
  placePointer(iconSkill.get());
  sombeep();
}

void _GameController::openUnknow() {
  show(unknowpanel, true);
  show(inventory, false);
  show(descricao, false);
  show(skills, false);
  placePointer(iconUnknow.get());
  sombeep();
}

void _GameController::openInventario() {
  showTab(0);
  sombeep();
}

void _GameController::openSkill() {
  showTab(1);
  sombeep();
}

void _GameController::openConfig() {
  showTab(2);
  sombeep();
}

void _GameController::placePointer(const eng::GameObject* target, float left) {
  if (!dedo || !target) return;
  const eng::Vec3 at = target->transform().position();
  dedo->setPosition({at.x - left, at.y, at.z});
}

// ---------------------------------------------------------------- inventory list

void _GameController::carregarInventario() {
  trigger(iconInventory, "move");
  setText(textName, "");
  setText(txtdamage, "");
  auto slotOf = [this](size_t i) -> slotInventario* {
    return i < slot.size() && slot[i] ? slot[i]->gameObject().getComponent<slotInventario>() : nullptr;
  };
  for (size_t i = 0; i < slot.size(); ++i) {
    setInteractable(slot[i], false);
    if (i < slotImage.size() && slotImage[i]) slotImage[i]->setEnabled(false);
    if (i < textItemquantidade.size()) setText(textItemquantidade[i], "");
    // A slot past the list shows nothing and points at nothing.
    if (slotInventario* s = slotOf(i); s && i >= itemInventory.size()) s->objetoSlot.reset();
  }
  if (itemInventory.size() > slot.size())
    eng::warnOnce("_GameController.slot", eng::str("_GameController: the inventory holds ", itemInventory.size(),
                                                   " entries and the menu has ", slot.size(),
                                                   " slot buttons; it lists those that fit"));
  const size_t shown = std::min(itemInventory.size(), slot.size());
  for (size_t i = 0; i < shown; ++i) {
    const eng::Ref<eng::GameObject>& entry = itemInventory[i];
    item* it = itemOf(entry);
    slotInventario* s = slotOf(i);
    if (!s && slot[i])
      eng::warnOnce("_GameController.slotInventario",
                    eng::str("_GameController: slot button '", slot[i]->gameObject().name, "' has no slotInventario"));
    if (!it) {
      // A lost or broken entry keeps its place, so the slots still match the list.
      eng::warnOnce("_GameController.entry", eng::str("_GameController: inventory entry ", i, " is no item"));
      if (s) s->objetoSlot.reset();
      continue;
    }
    if (i < slotImage.size() && slotImage[i]) {
      slotImage[i]->setEnabled(true);
      slotImage[i]->sprite = textAt(spriteDoItem, it->idItem, "spriteDoItem");
    }
    if (s) {
      s->objetoSlot = entry;
      s->idDoItem = it->idItem;
      s->tipoDoItem = it->tipoDoItem;
    }
    setInteractable(slot[i], true);
    if (i < textItemquantidade.size()) setText(textItemquantidade[i], std::to_string(it->quantidade));
  }
  atualizaStatus();
  IconAtualiza();
}

void _GameController::IconAtualiza() {
  show(iconequip, false);
  show(iconequipeescudo, false);
  show(slotweaponCor1, true);
  show(slotweaponCor2, false);
  auto place = [](const eng::Ref<eng::GameObject>& marker, const eng::GameObject& at) {
    if (marker) marker->transform().setPosition(at.transform().position());
  };
  for (const eng::Ref<eng::ui::Button>& button : slot) {
    slotInventario* s = button ? button->gameObject().getComponent<slotInventario>() : nullptr;
    if (!s || !s->objetoSlot) continue;
    if (weaponEquped && s->objetoSlot.get() == weaponEquped.get()) {
      place(iconequip, button->gameObject());
      show(iconequip, true);
      show(slotweaponCor1, false);
      show(slotweaponCor2, true);
      eng::logDebug("id ", s->idSlot);
    }
    if (EscudoEqupedo && s->objetoSlot.get() == EscudoEqupedo.get()) {
      place(iconequipeescudo, button->gameObject());
      show(iconequipeescudo, true);
      eng::logDebug("id ", s->idSlot);
    }
  }
}

// ---------------------------------------------------------------- item panels

void _GameController::openitemInfo() {
  show(itemconfirm, true);
  show(itemconfirm2, false);
  // Another slot touched while a panel of the last one is up: that panel goes.
  show(itemconfirmEspada, false);
  show(panelDestroi, false);
  CurrentState = GameState::ITEMINFO;
  select(fistPainelItemInfo);
  const eng::ui::Button* button =
      idSlot >= 0 && static_cast<size_t>(idSlot) < slot.size() ? slot[static_cast<size_t>(idSlot)].get() : nullptr;
  const slotInventario* s = button ? button->gameObject().getComponent<slotInventario>() : nullptr;
  if (button) {
    const eng::Vec3 at = button->transform().position();
    for (auto* panel : {&itemconfirm, &itemconfirm2, &itemconfirmEspada})
      if (*panel) (*panel)->transform().setPosition({at.x - kItemPanelLeft, at.y, at.z});
  }
  if (dedo) dedo->gameObject().setActive(false);
  const std::string type = s ? s->tipoDoItem : std::string();
  if (objetoSlot && objetoSlot.get() == EscudoEqupedo.get() && type == "escudo") {
    show(itemconfirm, false);
    show(itemconfirm2, true);
    show(itemconfirmEspada, false);
    select(fistPainelItemInfo2);
  }
  if (objetoSlot && objetoSlot.get() == weaponEquped.get() && type == "espada") {
    show(itemconfirm, false);
    show(itemconfirm2, false);
    show(itemconfirmEspada, true);
    select(fistPainelItemInfo3);
  }
  setInteractable(botaoDestroi, !(s && s->idDoItem == kUndestroyableItem));
  sombeep();
}

void _GameController::closeItemInfo() {
  for (auto* panel : {&itemconfirm, &itemconfirm2, &itemconfirmEspada, &panelDestroi}) show(*panel, false);
  CurrentState = GameState::INVENTORY;
  select(tempbuttonselect);
  if (dedo) dedo->gameObject().setActive(true);
}

void _GameController::equipar() {
  item* it = itemOf(objetoSlot);
  if (!it) {
    eng::logWarning("_GameController: no item chosen to equip");
    return;
  }
  const bool sword = it->tipoDoItem == "espada";
  if (sword) id = it->idItem;
  else if (it->tipoDoItem == "escudo") EscudoId = it->idItem;
  else return;  // not equippable
  UpdateWeapon();
  closeItemInfo();
  (sword ? weaponEquped : EscudoEqupedo) = objetoSlot;
  IconAtualiza();
  if (AudioController) ::AudioController::playEffect(AudioController->sFX2.get(), AudioController->buttonEquip);
}

void _GameController::desequipar() {
  id = 0;
  UpdateWeapon();
  closeItemInfo();
  weaponEquped.reset();
  IconAtualiza();
}

void _GameController::desequiparEscudo() {
  EscudoId = 0;
  UpdateWeapon();
  closeItemInfo();
  EscudoEqupedo.reset();
  IconAtualiza();
}

// ---------------------------------------------------------------- destroying

void _GameController::openpaneldestroi() {
  item* it = itemOf(objetoSlot);
  if (!it) {
    eng::logWarning("_GameController: no item chosen to destroy");
    return;
  }
  if (it->idItem == kUndestroyableItem) return;  // that item is never thrown away
  CurrentState = GameState::DESTROI;
  show(panelDestroi, true);
  select(buttondestroi);
  quantidadeDestroi = 1;
  quantidade = it->quantidade;
  writeDestroyAmount();
  setText(NomeItem, textAt(itensName, it->idItem, "itensName"));
  if (iconitemdestroi) iconitemdestroi->sprite = textAt(spriteDoItem, it->idItem, "spriteDoItem");
}

void _GameController::writeDestroyAmount() {
  setText(txtquantidadeDestroir, eng::str(quantidadeDestroi, "/", quantidade));
}

void _GameController::destruir() {
  // The amounts are those the destroy panel chose.
  if (CurrentState != GameState::DESTROI) return;
  if (AudioController) ::AudioController::playEffect(AudioController->sFX.get(), AudioController->buttonDestroi);
  removeItem(idSlot);
  eng::logDebug(idSlot);
}

void _GameController::removeItem(int slotIndex) {
  if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= itemInventory.size()) {
    eng::logWarning("_GameController: no inventory entry ", slotIndex, " to destroy");
    return;
  }
  const size_t index = static_cast<size_t>(slotIndex);
  item* it = itemOf(itemInventory[index]);
  if (quantidadeDestroi < quantidade) {
    if (it) it->quantidade -= quantidadeDestroi;
  } else {
    if (it) it->quantidade = 1;  // the template counts from one again when found anew
    for (const eng::Ref<eng::ui::Button>& button : slot)
      if (auto* s = button ? button->gameObject().getComponent<slotInventario>() : nullptr) s->objetoSlot.reset();
    itemInventory.erase(itemInventory.begin() + static_cast<std::ptrdiff_t>(index));
  }
  carregarInventario();
  select(inventoryBT);
  trigger(iconInventory, "idle");
  closeItemInfo();
  // The last entry gone: no slot is left to choose, the tab row takes the focus.
  if (itemInventory.empty()) backToTabRow();
}

// ---------------------------------------------------------------- status

void _GameController::atualizaStatus() {
  setText(txtATT, eng::str(danoMinimoStatus, "-", danoMaximoStatus));
  setText(txtLevel, std::to_string(level));
  setText(txtLevelhud, std::to_string(level));
  setText(txtMagia, std::to_string(static_cast<long long>(INT) + 1));
  // Fill amounts hold themselves within [0, 1].
  if (hpbar) hpbar->fillAmount = static_cast<float>(HpMax) * kLifeBarPerPoint;
  if (mpbar) mpbar->fillAmount = Mpmax * kManaBarPerPoint;
}

void _GameController::xp() {
  xpPorcentagem = XpMax > 0 ? XpMin / XpMax : 0;
  if (!std::isfinite(xpPorcentagem)) xpPorcentagem = 0;
  if (xpbar) xpbar->setLocalScale({std::clamp(xpPorcentagem, 0.0f, 1.0f), 1, 1});
}

void _GameController::audiobip() {
  if (AudioController) ::AudioController::playEffect(AudioController->sFX2.get(), AudioController->clic);
}

void _GameController::sombeep() {
  if (AudioController)
    ::AudioController::playEffect(AudioController->sFX2.get(), AudioController->soundFX(kMenuSound));
}

// ---------------------------------------------------------------- return to the title

void _GameController::OpenConfirmHome() {
  CurrentState = GameState::CONFIGCONFIRM;
  show(panelconfirmaHome, true);
  select(primeirobotaoconfigCONFIRMA);
}

void _GameController::confirmHome() {
  // The request first: a title that cannot be loaded leaves the keeper and the menu.
  if (!eng::SceneManager::get().loadScene(kTitleScene)) {
    eng::logWarning("_GameController: the title cannot be loaded; back to the options");
    CancelHome();
    return;
  }
  // The keeper goes before the title's own keeper wakes (removals come before the
  // scene change at the end of the frame). A play scene started alone has none.
  for (eng::GameObject* keeper : keepers()) eng::destroy(keeper);
  eng::Time::timeScale = 1.0f;
  stopRumble();
  startRoutine(watchTitleLoad(), kTitleWatch);
}

// Still running once the request is done, in a scene other than the title: the load
// failed (a missing or broken file). The menu comes back rather than leave time
// running under it.
eng::Routine _GameController::watchTitleLoad() {
  co_await eng::waitWhile([] { return eng::SceneManager::get().loadPending(); });
  if (eng::SceneManager::get().activeSceneName() == kTitleScene) co_return;
  eng::logWarning("_GameController: the title did not load; back to the options");
  eng::Time::timeScale = 0;
  CancelHome();
}

void _GameController::CancelHome() {
  CurrentState = GameState::CONFIG;
  show(panelconfirmaHome, false);
  select(primeirobotaoconfig);
  placePointer(primeirobotaoconfig ? &primeirobotaoconfig->gameObject() : nullptr, kConfigPointerLeft);
}
