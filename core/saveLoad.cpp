/*
 * Moves progress between the game controller and text records in the shared key-value store, with
 * one record per slot and one for the language. Save copies the controller's fields into a
 * PlayerData and stores its text; Load reads the record under the static `slot`, fits its arrays
 * to the scene and copies it back, turning item names into prefab templates. The first instance
 * survives scene loads and later ones remove themselves. Two timed routines wrap this:
 * savecutscene puts the player to bed around a Save, and loadcutscene loads first, then wakes the
 * player.
 */
#include "core/saveLoad.h"

#include <algorithm>
#include <cmath>

#include "core/AudioController.h"
#include "core/Hud.h"
#include "core/_GameController.h"
#include "core/colisorSave.h"
#include "core/roomProgress.h"
#include "engine/log/drop_errors.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_library.h"
#include "engine/res/data_dir.h"
#include "engine/res/resources.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_manager.h"
#include "platform/AchievementController.h"
#include "player/PlayerController.h"

namespace {

constexpr const char* kFirstSlot = "savegame1";
constexpr const char* kSlotPrefix = "savegame";
constexpr const char* kLanguageKey = "lang";
constexpr const char* kDamagedSuffix = ".damaged";
constexpr const char* kItemFolder = "drops";
constexpr const char* kAudioObject = "_AudioController";
constexpr const char* kPlayerObject = "player";
constexpr const char* kBedObject = "cama";
constexpr float kBedReach = 3.0f;  // a saved position this near a bed was saved at that bed
constexpr const char* kUnknownLevel = "?";
constexpr int kSlotCount = 3;
constexpr size_t kPositionSize = 3;  // x, y, z
constexpr int kDeleteSound = 11;     // SoundFX entries
constexpr int kSavedSound = 9;
constexpr float kBedGravity = 1.5f;
constexpr float kPickupFxForward = 0.1f;  // the effect's z is lowered by this, to draw in front
constexpr float kPickupFxSeconds = 2.0f;
// Heart containers: the even maximum lives 6 to 20 own containers 2 to HpMax / 2 - 1.
constexpr int kFewestLife = 6;
constexpr int kMostLife = 20;
constexpr int kFirstOwnedContainer = 2;

// The bed save sequence, step by step (8.5 s from the confirmation to free play; the
// record is written 3.6 s in).
constexpr double kSaveSettle = 0.1;
constexpr double kSaveIntoBed = 1.5;
constexpr double kSaveNotice = 2.0;
constexpr double kSaveWritten = 1.0;
constexpr double kSaveSound = 2.0;
constexpr double kSaveMusicBack = 1.0;
constexpr double kSaveOutOfBed = 0.4;
constexpr double kSaveStandUp = 0.5;
// The continue sequence (4.6 s).
constexpr double kLoadStart = 0.5;
constexpr double kLoadSettle = 0.2;
constexpr double kLoadSleep = 3.0;
constexpr double kLoadOutOfBed = 0.4;
constexpr double kLoadStandUp = 0.5;

// The slot goes back to the first one too, so a Save or Load before any choice of slot uses
// "savegame1".
eng::StaticReset g_reset([] {
  saveLoad::instance.reset();
  saveLoad::slot = kFirstSlot;
  saveLoad::carregando = false;
});

eng::KeyValueStore& sharedStore() { return eng::KeyValueStore::shared(); }

// The label the system language gives, or none for a language the game does not have.
const char* labelOf(eng::SystemLanguage language) {
  using L = eng::SystemLanguage;
  // These labels must match kLanguageLabels letter for letter, because the label is what gets
  // stored and compared. With no default branch, a compiler can point out a new language left
  // without a case.
  switch (language) {
    case L::ChineseTraditional: return "中文";
    case L::ChineseSimplified: return "中文 (简体)";
    case L::English: return "english";
    case L::French: return "français";
    case L::German: return "deutsch";
    case L::Japanese: return "日本語";
    case L::Korean: return "한국어";
    case L::Portuguese: return "português";
    case L::Russian: return "русский";
    case L::Spanish: return "español";
    case L::Unknown: break;
  }
  return nullptr;
}

template <class T>
T* entry(const std::vector<eng::Ref<T>>& list, size_t index) {
  return index < list.size() ? list[index].get() : nullptr;
}

void show(const std::vector<eng::Ref<eng::GameObject>>& list, size_t index, bool on) {
  if (eng::GameObject* go = entry(list, index)) go->setActive(on);
}

void setLabel(const std::vector<eng::Ref<eng::ui::Text>>& labels, size_t index, const std::string& text) {
  if (eng::ui::Text* t = entry(labels, index)) t->text = text;
}

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}

::AudioController* sceneAudio() {
  // Looked up by name at every call. A missing object, or one without the component, gives null,
  // and the callers then go without sound.
  eng::GameObject* go = eng::rt().find(kAudioObject);
  return go ? go->getComponent<::AudioController>() : nullptr;
}

void redrawHearts(_GameController& gc) {
  if (Hud* hearts = gc.gameObject().getComponentInChildren<Hud>(true)) hearts->updatelifebar();
}

// The player stands still at the bed, out of any water.
void placeAtBed(PlayerController& player, const std::vector<float>& at) {
  if (player.playeranimation) player.playeranimation->play("idle");
  if (at.size() >= kPositionSize) player.transform().setPosition({at[0], at[1], at[2]});
  else eng::warnOnce("saveLoad.savePosition", "saveLoad: savePosition holds fewer than 3 numbers; the player stays");
  player.speedAgua = 0;
  if (player.playerRb) player.playerRb->setGravityScale(kBedGravity);
}

void playBed(eng::Animator* bed, const char* state) {
  if (bed) bed->play(state);
}


// The bed the slot was saved at: of the beds (every room has its own, named alike, and
// the rooms are off while the slot loads) the one nearest the saved position, else the
// first one the scene-wide search finds.
eng::GameObject* bedAt(const std::vector<float>& savePosition) {
  eng::GameObject* best = nullptr;
  // The search starts at the reach, so only a bed nearer than 3 units can win: one at 2.5 beats
  // one at 2.9, and one at exactly 3 is not taken.
  float bestDistance = kBedReach;
  if (savePosition.size() >= 2)
    for (const auto& go : eng::rt().objects()) {
      // The list also holds templates and objects on their way out; a bed among those could not be
      // animated for the wake-up.
      if (go->isTemplate() || go->isBeingDestroyed() || go->name != kBedObject) continue;
      const eng::Vec3 p = go->transform().position();
      const float d = std::hypot(p.x - savePosition[0], p.y - savePosition[1]);
      if (d < bestDistance) {
        bestDistance = d;
        best = go.get();
      }
    }
  return best ? best : eng::rt().find(kBedObject);
}

}  // namespace

eng::Ref<saveLoad> saveLoad::instance;
std::string saveLoad::slot = kFirstSlot;
bool saveLoad::carregando = false;

// Serves as the set of labels a stored record may name; the position in the list has no meaning in
// this class.
const std::vector<std::string> saveLoad::kLanguageLabels = {
    "português", "english", "español", "deutsch", "français", "中文", "中文 (简体)", "한국어", "日本語", "русский"};

ENG_REFLECT(saveLoad) {
  using S = saveLoad;
  r.field("idioma", &S::idioma);
  r.field("panelslot", &S::panelslot);
  r.field("textInfoSlot1", &S::textInfoSlot1);
  r.field("textInfoSlot2", &S::textInfoSlot2);
  r.field("textInfoSlot3", &S::textInfoSlot3);
  r.field("coletaveisSlot1", &S::coletaveisSlot1);
  r.field("coletaveisSlot2", &S::coletaveisSlot2);
  r.field("coletaveisSlot3", &S::coletaveisSlot3);
  r.field("heaths1", &S::heaths1);
  r.field("heaths2", &S::heaths2);
  r.field("heaths3", &S::heaths3);
  r.field("counter", &S::counter);
  r.field("saveData", &S::saveData);
  r.field("loadData", &S::loadData);
  r.method("savelinguagem", &S::savelinguagem);
  r.method("slotcheck", &S::slotcheck);
  r.method("removeslot1", &S::removeslot1);
  r.method("removeslot2", &S::removeslot2);
  r.method("removeslot3", &S::removeslot3);
  r.method("Save", &S::Save);
  r.method("Load", &S::Load);
  r.method("ResetSaveData", &S::ResetSaveData);
  r.method("savecutscene", &S::savecutscene);
  r.method("loadcutscene", &S::loadcutscene);
}

// ---------------------------------------------------------------- life

// The first keeper stays for the whole run; a removed one counts as none.
void saveLoad::awake() {
  if (instance && instance.get() != this) {
    // The object may still reach start before it is gone. The flag makes start do nothing there,
    // so the extra keeper is not kept across loads and reads no language.
    duplicate_ = true;
    eng::destroy(&gameObject());
    return;
  }
  instance = this;
}

void saveLoad::start() {
  if (duplicate_) return;
  eng::keepAcrossLoads(gameObject());
  AudioController = sceneAudio();
  // Detection comes first and the record second; the other way round the system language would
  // overwrite the player's choice.
  detectLanguage();
  readLanguageRecord();
}

void saveLoad::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void saveLoad::detectLanguage() {
  if (const char* label = labelOf(eng::Platform::systemLanguage())) idioma = label;
  eng::logDebug("Idioma detectado: ", idioma);
}

// A language chosen in the options wins over the system's; a record that cannot be
// used leaves the detected one.
void saveLoad::readLanguageRecord() {
  const eng::StoredValue value = sharedStore().read(kLanguageKey);
  // Having no record is normal until a language is stored, so it is not reported.
  if (value.missing()) return;
  PlayerData record;
  if (std::string why = readRecord(value, record); !why.empty()) {
    eng::logError("saveLoad: the language record '", kLanguageKey, "' is damaged (", eng::excerpt(why),
                  "); the language stays ", eng::quoteText(idioma));
    return;
  }
  // A readable record can still hold a label the game does not know. Taken over, it would give the
  // options screen index -1 and no language to select.
  if (std::find(kLanguageLabels.begin(), kLanguageLabels.end(), record.idioma) == kLanguageLabels.end()) {
    eng::logWarning("saveLoad: the language record '", kLanguageKey, "' names no language of the game (",
                    eng::quoteText(record.idioma), "); the language stays ", eng::quoteText(idioma));
    return;
  }
  idioma = record.idioma;
  eng::logDebug(idioma, " carregado");
}

// ---------------------------------------------------------------- the store

std::string saveLoad::slotKey(int n) { return kSlotPrefix + std::to_string(n); }

bool saveLoad::store(const std::string& key, const std::string& text) {
  eng::KeyValueStore& s = sharedStore();
  s.set(key, text);
  // Setting the value is not yet success: only a flush that reports true counts as saved.
  if (!s.flush()) {
    eng::logError("saveLoad: '", key, "' was not saved: the store could not write it");
    return false;
  }
  eng::logDebug(text, " salvo");
  return true;
}

// Returns the reason for a failure, or an empty string when the record was read. `out` changes
// only on success, so callers test the answer before using it.
std::string saveLoad::readRecord(const eng::StoredValue& value, PlayerData& out) {
  if (value.missing()) return "nothing is stored";
  if (value.damaged()) return "it fails the store's check";
  eng::Parsed<PlayerData> parsed = PlayerData::read(value.text);
  if (!parsed) return parsed.error();
  out = std::move(parsed.value());
  return {};
}

std::string saveLoad::GetSaveFilePath(const std::string& name) {
  std::string why;
  // The name is checked before it becomes part of a path. "savegame1" gives savegame1.json in the
  // data directory; a name with a slash, or one that checkPath refuses, gives an empty string.
  if (!eng::Resources::checkPath(name, &why) || name.find('/') != std::string::npos) {
    eng::logWarning("saveLoad: no save file path for ", eng::quoteText(name), ": ",
                    why.empty() ? "a folder in the name" : why);
    return {};
  }
  return (eng::dataDirectory() / (name + ".json")).string();
}

void saveLoad::ResetSaveData() {
  // Clears these two members only; the stored records are not touched.
  counter = 0;
  saveData = 0;
}

// ---------------------------------------------------------------- language and slots

void saveLoad::savelinguagem() {
  PlayerData record;
  // The language uses the same record type as a slot. Only this field is set, the others go out
  // with their defaults, and readLanguageRecord takes nothing else from it.
  record.idioma = idioma;
  store(kLanguageKey, record.toText());
}

void saveLoad::slotcheck() {
  for (int n = 1; n <= kSlotCount; ++n) {
    const std::string key = slotKey(n);
    const eng::StoredValue value = sharedStore().read(key);
    // A damaged record counts as filled, so its slot does not look free and can still be removed.
    const bool filled = !value.missing();
    // Panels 0 to 2 stand for filled slots and 3 to 5 for empty ones. Slot 2 switches panels 1 and
    // 4, one on and the other off.
    show(panelslot, static_cast<size_t>(n - 1), filled);
    show(panelslot, static_cast<size_t>(n + 2), !filled);
    if (!filled) continue;
    PlayerData record;
    if (std::string why = readRecord(value, record); !why.empty()) {
      eng::logError("saveLoad: the record under '", key, "' is damaged (", eng::excerpt(why),
                    "); its slot shows \"", kUnknownLevel, "\" and the record stays as it is");
      fillSummary(n, nullptr);
    } else {
      fillSummary(n, &record);
    }
  }
}

void saveLoad::fillSummary(int n, const PlayerData* data) {
  const auto& labels = n == 1 ? textInfoSlot1 : n == 2 ? textInfoSlot2 : textInfoSlot3;
  const auto& icons = n == 1 ? coletaveisSlot1 : n == 2 ? coletaveisSlot2 : coletaveisSlot3;
  const auto& hearts = n == 1 ? heaths1 : n == 2 ? heaths2 : heaths3;
  if (!data) {
    setLabel(labels, 0, kUnknownLevel);
    for (size_t i = 1; i < 4; ++i) setLabel(labels, i, "");
    for (size_t i = 0; i < icons.size(); ++i) show(icons, i, false);
    return;
  }
  setLabel(labels, 0, std::to_string(data->level));
  setLabel(labels, 1, std::to_string(roomProgress::percentage(data->salasEncontradas)) + "%");
  setLabel(labels, 2, data->timeText);
  setLabel(labels, 3, std::to_string(data->quantidadeVelhos));
  // The order here fixes the icon indices, from botas at 0 to brinco at 7; the icon lists in the
  // scene must follow it.
  const bool armour[] = {data->botas, data->luvas, data->capacete, data->peito,
                         data->capa,  data->colar, data->anel,     data->brinco};
  for (size_t i = 0; i < std::size(armour); ++i) show(icons, i, armour[i]);
  const int life = data->HpMax;
  // A maximum of 12 shows entries 2 to 5, and 6 shows entry 2 alone. An odd value, or one outside
  // 6 to 20, shows no container, so a strange record does not produce a strange row.
  if (life >= kFewestLife && life <= kMostLife && life % 2 == 0)
    for (int i = kFirstOwnedContainer; i <= life / 2 - 1; ++i) show(hearts, static_cast<size_t>(i), true);
}

void saveLoad::removeslot1() { removeSlot(1); }
void saveLoad::removeslot2() { removeSlot(2); }
void saveLoad::removeslot3() { removeSlot(3); }

void saveLoad::removeSlot(int n) {
  if (AudioController) ::AudioController::playEffect(AudioController->sFX.get(), AudioController->soundFX(kDeleteSound));
  const std::string key = slotKey(n);
  eng::KeyValueStore& s = sharedStore();
  if (!s.has(key)) {
    eng::logWarning("Chave ", key, " não encontrada.");
    return;
  }
  s.remove(key);
  // As in store, the deletion counts only once the flush reports success. The slot panels are not
  // redrawn here; that takes a call of slotcheck.
  if (!s.flush()) {
    eng::logError("saveLoad: '", key, "' was not deleted from the disk: the store could not write it");
    return;
  }
  eng::logDebug(key, " excluído");
}

// ---------------------------------------------------------------- save and load

void saveLoad::Save() {
  _GameController* gc = _GameController::instance.get();
  if (!gc) {
    eng::logWarning("saveLoad: no game controller to save");
    return;
  }
  // The name list is rebuilt from the objects carried now, skipping empty references. This has to
  // happen before takeFrom, which copies the names into the record.
  gc->itensInventario.clear();
  for (const eng::Ref<eng::GameObject>& e : gc->itemInventory)
    if (e) gc->itensInventario.push_back(e->name);
  PlayerData record;
  takeFrom(*gc, record);

  // A damaged record is kept beside the new one, never overwritten unseen.
  eng::KeyValueStore& s = sharedStore();
  const eng::StoredValue before = s.read(slot);
  PlayerData old;
  // Nothing is set aside for a free slot or a readable record; only text that is there and cannot
  // be read gets its own key.
  if (!before.missing() && !readRecord(before, old).empty()) {
    // "savegame2" goes to "savegame2.damaged". The key is fixed for each slot, so a later damaged
    // record replaces an earlier copy. The flush inside store below follows this change too.
    s.set(slot + kDamagedSuffix, before.text);
    eng::logWarning("saveLoad: the damaged record under '", slot, "' is kept under '", slot, kDamagedSuffix, "'");
  }
  store(slot, record.toText());
}

void saveLoad::takeFrom(const _GameController& gc, PlayerData& d) const {
  // This list and the one in giveTo belong together: a field added to only one of them is saved
  // but not restored, or restored from a default. Item and equipment names are the special case,
  // since giveTo turns them back into objects.
  d.passagensSecretas = gc.passagensSecretas;
  d.quantidadeDeAlimentos = gc.quantidadeDeAlimentos;
  d.XpMin = gc.XpMin;
  d.XpMax = gc.XpMax;
  d.level = gc.level;
  d.HpMin = gc.HpMin;
  d.HpMax = gc.HpMax;
  d.Mpmax = gc.Mpmax;
  d.Mpmin = gc.Mpmin;
  d.EscudoId = gc.EscudoId;
  d.id = gc.id;
  d.itensInventario = gc.itensInventario;
  // The names come from the equipped objects themselves, not from the controller's name fields. An
  // empty name means nothing is equipped, and giveTo reads it that way.
  d.escudoequipadoname = gc.EscudoEqupedo ? gc.EscudoEqupedo->name : std::string();
  d.armaequipadoname = gc.weaponEquped ? gc.weaponEquped->name : std::string();
  d.gold = gc.gold;
  d.skillPower = gc.skillPower;
  d.danoMinimoStatus = gc.danoMinimoStatus;
  d.danoMaximoStatus = gc.danoMaximoStatus;
  d.bonusStr = gc.bonusStr;
  d.bonusGold = gc.bonusGold;
  d.bonusXP = gc.bonusXP;
  d.STR = gc.STR;
  d.INT = gc.INT;
  d.DROP = gc.DROP;
  d.atributoPoints = gc.atributoPoints;
  d.botas = gc.botas;
  d.luvas = gc.luvas;
  d.capacete = gc.capacete;
  d.peito = gc.peito;
  d.capa = gc.capa;
  d.colar = gc.colar;
  d.anel = gc.anel;
  d.brinco = gc.brinco;
  d.spriteNamedoPlayer = gc.spriteNamedoPlayer;
  d.timeText = gc.timeText;
  d.tempodejogo = gc.tempodejogo;
  d.savePosition = gc.savePosition;
  d.persist = gc.persist;
  d.salasEncontradas = gc.salasEncontradas;
  d.orientacao = gc.orientacao;
  d.skillname = gc.skillname;
  d.skillId = gc.skillId;
  d.skillEquipado = gc.skillEquipado;
  d.bumerangue = gc.bumerangue;
  d.bat = gc.bat;
  d.pig = gc.pig;
  d.bomba = gc.bomba;
  d.quests = gc.quests;
  d.portal = gc.portal;
  d.quantidadeVelhos = gc.QuantidadeVelhos;
  d.shieldPontoMin = gc.shieldPontoMin;
}

void saveLoad::Load() {
  _GameController* gc = _GameController::instance.get();
  if (!gc) {
    eng::logWarning("saveLoad: no game controller to load '", slot, "' into");
    return;
  }
  const eng::StoredValue value = sharedStore().read(slot);
  if (value.missing()) return;
  PlayerData record;
  // The record is parsed completely before the controller is touched, so a damaged one leaves no
  // half-loaded state behind.
  if (std::string why = readRecord(value, record); !why.empty()) {
    eng::logError("saveLoad: the record under '", slot, "' is damaged (", eng::excerpt(why),
                  "); it is not loaded and stays as it is");
    return;
  }
  eng::logDebug(idioma, " carregado");
  // Has to come before giveTo, which assigns the arrays whole: with a shorter list, code that
  // counts on the scene's number of quests would reach past the end. The sizes are taken while the
  // controller still holds the scene's own arrays.
  fitArrays(record, slot, gc->savePosition, gc->quests.size(), gc->orientacao.size());
  giveTo(*gc, record);

  gc->startRoutine("weapondelay");
  // The hearts, mana and level are redrawn after the copy, so that they show the loaded values.
  redrawHearts(*gc);
  gc->updateMana();
  if (gc->txtLevelhud) gc->txtLevelhud->text = std::to_string(gc->level);
  if (isPlayerSheet(record.spriteNamedoPlayer))
    eng::dropErrors("saveLoad.Load", [&] { applySkin(record.spriteNamedoPlayer); });
}

void saveLoad::giveTo(_GameController& gc, PlayerData& d) const {
  gc.passagensSecretas = d.passagensSecretas;
  gc.quantidadeDeAlimentos = d.quantidadeDeAlimentos;
  gc.XpMin = d.XpMin;
  gc.XpMax = d.XpMax;
  gc.level = d.level;
  gc.HpMin = d.HpMin;
  gc.HpMax = d.HpMax;
  gc.Mpmax = d.Mpmax;
  gc.Mpmin = d.Mpmin;
  gc.EscudoId = d.EscudoId;
  gc.id = d.id;
  gc.gold = d.gold;
  gc.skillPower = d.skillPower;
  gc.danoMinimoStatus = d.danoMinimoStatus;
  gc.danoMaximoStatus = d.danoMaximoStatus;
  gc.bonusStr = d.bonusStr;
  gc.bonusGold = d.bonusGold;
  gc.bonusXP = d.bonusXP;
  gc.STR = d.STR;
  gc.INT = d.INT;
  gc.DROP = d.DROP;
  gc.atributoPoints = d.atributoPoints;
  gc.botas = d.botas;
  gc.luvas = d.luvas;
  gc.capacete = d.capacete;
  gc.peito = d.peito;
  gc.capa = d.capa;
  gc.colar = d.colar;
  gc.anel = d.anel;
  gc.brinco = d.brinco;
  // A sheet of another kind is refused just like an unknown name, and the controller keeps the
  // skin it has.
  if (isPlayerSheet(d.spriteNamedoPlayer)) {
    gc.spriteNamedoPlayer = d.spriteNamedoPlayer;
  } else {
    eng::logWarning("saveLoad: '", slot, "' names the skin ", eng::quoteText(d.spriteNamedoPlayer),
                    ", which is no player sheet; the skin stays ", eng::quoteText(gc.spriteNamedoPlayer));
  }
  gc.timeText = d.timeText;
  gc.tempodejogo = d.tempodejogo;
  gc.savePosition = d.savePosition;
  gc.persist = d.persist;
  gc.salasEncontradas = d.salasEncontradas;
  gc.orientacao = d.orientacao;
  gc.skillname = d.skillname;
  gc.skillId = d.skillId;
  gc.skillEquipado = d.skillEquipado;
  gc.bumerangue = d.bumerangue;
  gc.bat = d.bat;
  gc.pig = d.pig;
  gc.bomba = d.bomba;
  gc.quests = d.quests;
  gc.portal = d.portal;
  gc.QuantidadeVelhos = d.quantidadeVelhos;
  gc.shieldPontoMin = d.shieldPontoMin;

  // Inventory and equipment: the shipped templates of the stored names, the same
  // objects a pickup puts in the inventory.
  const std::vector<std::string> shipped = shippedItems();
  // A name must be in the shipped list before it becomes part of a path, so nothing but the items
  // of that folder is asked for. Unknown names give null.
  auto templateOf = [&](const std::string& name) -> eng::GameObject* {
    auto it = std::find(shipped.begin(), shipped.end(), name);
    if (it == shipped.end()) return nullptr;
    eng::Prefab* p = eng::Prefab::load(std::string(kItemFolder) + "/" + *it);
    return p ? p->root() : nullptr;
  };
  gc.itemInventory.clear();
  // Order and repeats are kept: a name stored twice gives two entries that refer to the same
  // template. The controller's own name list is not filled here, as Save rebuilds it from these
  // entries.
  for (const std::string& name : d.itensInventario) {
    if (eng::GameObject* t = templateOf(name)) gc.itemInventory.emplace_back(t);
    else
      eng::logWarning("saveLoad: '", slot, "' lists the item ", eng::quoteText(name),
                      ", which is no shipped item; it is left out");
  }
  auto equip = [&](const std::string& name, std::string& nameField, eng::Ref<eng::GameObject>& entryField,
                   const char* what) {
    // Name and object are kept in step: both are set for a shipped item, and both end up empty for
    // no name or an unknown one. Resetting first lets go of what the controller had equipped
    // before.
    nameField = name;
    entryField.reset();
    if (name.empty()) return;
    if (eng::GameObject* t = templateOf(name)) {
      entryField = t;
      return;
    }
    eng::logWarning("saveLoad: '", slot, "' names the ", what, " ", eng::quoteText(name),
                    ", which is no shipped item; nothing is equipped");
    nameField.clear();
  };
  equip(d.armaequipadoname, gc.armaequipadoname, gc.weaponEquped, "weapon");
  equip(d.escudoequipadoname, gc.escudoequipadoname, gc.EscudoEqupedo, "shield");
}

void saveLoad::fitArrays(PlayerData& d, std::string_view key, const std::vector<float>& scenePosition,
                         size_t questCount, size_t orientacaoCount) {
  // Missing numbers are filled place by place and extra ones dropped: a stored {4, 2} with a scene
  // position {0, 1, 5} becomes {4, 2, 5}. If the scene has none either, the place gets 0.
  if (d.savePosition.size() != kPositionSize) {
    eng::logWarning("saveLoad: '", key, "' holds ", d.savePosition.size(),
                    " numbers for savePosition; 3 are used, the missing ones from the scene");
    std::vector<float> at(kPositionSize, 0.0f);
    for (size_t i = 0; i < kPositionSize; ++i)
      at[i] = i < d.savePosition.size() ? d.savePosition[i] : i < scenePosition.size() ? scenePosition[i] : 0.0f;
    d.savePosition = std::move(at);
  }
  auto pad = [&](std::vector<bool>& flags, size_t count, const char* name) {
    // A list that is long enough stays as it is, even if longer. With 12 quests in the scene and
    // 10 flags in the record, flags 10 and 11 are added as false.
    if (flags.size() >= count) return;
    eng::logWarning("saveLoad: '", key, "' holds ", flags.size(), " of the ", count, " ", name,
                    " flags; the others start false");
    flags.resize(count, false);
  };
  pad(d.quests, questCount, "quests");
  pad(d.orientacao, orientacaoCount, "orientacao");
}

std::vector<std::string> saveLoad::shippedItems() { return eng::Prefab::namesIn(kItemFolder); }

bool saveLoad::isPlayerSheet(std::string_view sheet) {
  const eng::render::SpriteSheet* s = eng::render::SpriteLibrary::findSheet(sheet);
  return s && s->kind() == eng::render::ArtKind::Player;
}

// The skin swappers on the player object take the sheet and reload it.
void saveLoad::applySkin(const std::string& sheet) const {
  eng::GameObject* player = eng::rt().find(kPlayerObject);
  if (!player) return;
  // Matches are gathered before any is reloaded, because a reload may change the player's
  // components while they are being walked. The second loop tests each reference again for the
  // same reason.
  std::vector<eng::Ref<eng::Component>> swappers;
  for (const auto& c : player->components()) {
    // A swapper is known by its shape, a spriteName field and a plain LoadSpritesheet method, not
    // by its class. Renaming either one takes a component out of this search.
    const eng::MethodInfo* reload = c->type().findMethod("LoadSpritesheet");
    if (c->type().findField("spriteName") && reload && !reload->isRoutine) swappers.emplace_back(c.get());
  }
  for (const eng::Ref<eng::Component>& c : swappers) {
    if (!c) continue;
    eng::LoadContext ctx;
    // read answers with an error text, empty on success; a component that did not take the name is
    // not reloaded.
    if (!c->type().findField("spriteName")->read(*c, eng::Json(sheet), ctx).empty()) continue;
    c->type().findMethod("LoadSpritesheet")->call(*c, nullptr);
  }
}

// ---------------------------------------------------------------- bed sequences

eng::Routine saveLoad::savecutscene() {
  // The count includes this call, so more than one means an earlier save is still running. The
  // second call ends before it changes anything.
  if (routineCount("savecutscene") > 1) {
    eng::logWarning("saveLoad: a bed save is under way already");
    co_return;
  }
  // The controller, the player and the audio are held as references and tested again after the
  // waits, since any of them may be gone by then.
  eng::Ref<_GameController> gc = _GameController::instance;
  if (!gc) {
    eng::logWarning("saveLoad: no game controller; no bed save");
    co_return;
  }
  eng::Ref<PlayerController> player = PlayerController::instance;
  eng::Ref<::AudioController> audio = sceneAudio();
  if (gc->AudioController) gc->AudioController->startRoutine("audiofade");
  // Life and mana are filled before Save runs further down, so the record holds the full values.
  gc->HpMin = gc->HpMax;
  gc->Mpmin = gc->Mpmax;
  gc->updateMana();
  gc->shieldbar();
  redrawHearts(*gc);
  if (player) placeAtBed(*player, gc->savePosition);
  co_await eng::wait(kSaveSettle);

  // The player stays switched off until the bed reaches "cama_idle" below. An exit added between
  // the two would leave the player off.
  if (player) player->gameObject().setActive(false);
  playBed(gc ? gc->camaanimation.get() : nullptr, "cama_up");
  co_await eng::wait(kSaveIntoBed);

  if (gc) setActive(gc->panelSalvando, true);
  co_await eng::wait(kSaveNotice);

  // The save notice is already up and stays up until after the sound. Save looks up the controller
  // and the slot itself, so it uses the slot chosen at this moment.
  Save();
  co_await eng::wait(kSaveWritten);

  if (audio) ::AudioController::playEffect(audio->sFX2.get(), audio->soundFX(kSavedSound));
  co_await eng::wait(kSaveSound);

  if (gc) {
    setActive(gc->panelSalvando, false);
    if (gc->AudioController) gc->AudioController->startRoutine("audioaumenta");
  }
  co_await eng::wait(kSaveMusicBack);

  playBed(gc ? gc->camaanimation.get() : nullptr, "cama_down");
  co_await eng::wait(kSaveOutOfBed);

  playBed(gc ? gc->camaanimation.get() : nullptr, "cama_idle");
  if (player) {
    player->gameObject().setActive(true);
    if (player->fxPickup) {
      eng::Vec3 at = player->transform().position();
      at.z -= kPickupFxForward;
      if (eng::GameObject* fx = eng::instantiate(player->fxPickup, at, eng::Quat::identity(), &player->gameObject()))
        eng::destroy(fx, kPickupFxSeconds);
    }
    if (audio) ::AudioController::playEffect(audio->sFX2.get(), audio->vida, ::AudioController::volumeMaximoMusica);
  }
  co_await eng::wait(kSaveStandUp);

  // Free play comes back only after the last wait, when the player is on again and the bed has
  // come to rest. colisorSave::active falls here as well, marking the sequence as over.
  if (player) player->finalhit = false;
  if (gc) gc->CurrentState = GameState::GAMEPLAY;
  colisorSave::active = false;
  AchievementController::call(&AchievementController::salvoupelaprimeiravez);
}

eng::Routine saveLoad::loadcutscene() {
  if (::AudioController* audio = sceneAudio()) {
    if (audio->sMusic) audio->sMusic->stop();
    audio->turnodaMusica = 0;
  }
  // Runs before the first wait because it is the step that needs the keeper's own members. The
  // later steps take the position and the life from the controller that was filled here.
  Load();
  // From here on this routine belongs to the game controller and never touches the
  // keeper.
  eng::Ref<_GameController> gc = _GameController::instance;
  co_await eng::wait(kLoadStart);

  eng::Ref<PlayerController> player = PlayerController::instance;
  std::vector<eng::Ref<eng::GameObject>> roomsOn;
  if (gc) {
    // Any state but free play keeps the attribute action from opening its screen during the
    // sequence; the last line gives free play back.
    gc->CurrentState = GameState::MORTO;
    // The active rooms are noted before desativaSalas, since afterwards their flags no longer tell
    // which ones were on. wakeBedRoom gets this list.
    for (const auto& room : gc->salas)
      if (room && room->activeSelf()) roomsOn.push_back(room);
    gc->desativaSalas();
    gc->HpMin = gc->HpMax;
    redrawHearts(*gc);
    if (player) placeAtBed(*player, gc->savePosition);
  }
  co_await eng::wait(kLoadSettle);

  // Searched after the rooms went off, which is why bedAt walks the objects itself. Without a
  // controller the empty position skips the distance test and leaves the plain search by name.
  eng::GameObject* bedObject = bedAt(gc ? gc->savePosition : std::vector<float>{});
  eng::Ref<eng::Animator> bed = bedObject ? bedObject->getComponent<eng::Animator>() : nullptr;
  if (!bed) eng::logWarning("saveLoad: no bed \"", kBedObject, "\" with an animator to wake up in");
  if (gc) {
    // The controller keeps this bed as the one that savecutscene animates, so it is replaced even
    // when no animator was found.
    gc->camaanimation = bed;
    gc->wakeBedRoom(roomsOn);
  }
  if (player) player->gameObject().setActive(false);
  playBed(bed.get(), "cama_sleep");
  if (gc && gc->Fade) gc->Fade->play("fadeOut");
  co_await eng::wait(kLoadSleep);

  playBed(bed.get(), "cama_down");
  co_await eng::wait(kLoadOutOfBed);

  playBed(bed.get(), "cama_idle");
  if (player) player->gameObject().setActive(true);
  co_await eng::wait(kLoadStandUp);

  if (player) player->finalhit = false;
  if (gc) gc->CurrentState = GameState::GAMEPLAY;
}
