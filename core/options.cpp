/*
 * Changes the title's settings and redraws the screen from them. Stick pushes reach update through
 * movementInput, while touch buttons call the step methods directly; both change a static volume
 * or idiomaTurno and then run audiocheck, which fills the bars, sets lang::xml, reloads the texts
 * and rewrites the labels. A moment after start, leridioma takes over the language the save-slot
 * keeper holds. The panel methods switch entries of obj on and off and pass over missing ones.
 * resolucao works apart from this, on the screen size measured at its first start.
 */
#include "core/options.h"

#include <cmath>
#include <optional>

#include "core/AudioController.h"
#include "core/ButtonMapping.h"
#include "core/ButtonSelect.h"
#include "core/joybutton.h"
#include "core/lang.h"
#include "core/saveLoad.h"
#include "core/sistema.h"
#include "engine/platform/platform.h"
#include "engine/time/statics.h"
#include "story/loadXML.h"

namespace {

constexpr const char* kActionsAsset = "InputController";
constexpr const char* kMoveAction = "movimento";
constexpr const char* kRemoveSlotAction = "removeslot";
constexpr int kStepSound = 10;          // SoundFX entry of a step
constexpr int kVolumeLevels = 10;       // steps of 0.1 from silence to full
constexpr double kReadLanguageAfter = 0.1;
constexpr const char* kHotkeyMark = "[000]";
constexpr const char* kHotkeyText = "<#0CCB8C>F12</color>";
constexpr int kLoadingText = 205;       // dialogos entries
constexpr int kHotkeyHint = 206;
constexpr int kSlotWord = 64;           // menu entry "Slot"
constexpr size_t kSlotList = 0, kMainMenu = 1, kHiddenOnRemoval = 3, kRemoval = 4, kFirstRemovalContent = 5;
constexpr size_t kHandheldOnly = 8, kDesktopOnly = 9, kHandheldOnly2 = 10, kBackFrom = 11, kBackTo = 12;
constexpr size_t kBackGate = 3;         // botoes entry
constexpr int kSlotCount = 3;

// Title labels: textoIndividual[i] takes menu[kLabelMenu[i]]; -1 are made otherwise.
constexpr int kLabelMenu[] = {24, 25, 4,  26, 25, 31, 31, 31, 32, 32, 32, 56, 33, 11, 11, 57,
                              58, 58, 59, 60, 74, 61, 12, 62, 63, -1, -1, -1, 69, 43, -1};
// The table has 31 entries. The -1 places are 25 to 27, the slot captions, and 30, the hotkey
// hint, which writeLabels composes itself.
constexpr size_t kLabelCount = std::size(kLabelMenu);

std::optional<int> g_runWidth, g_runHeight;  // the screen size the run began with

eng::StaticReset g_reset([] {
  options::instance.reset();
  sistema::joysave = false;
  g_runWidth.reset();
  g_runHeight.reset();
});

void setActive(eng::GameObject* go, bool on) {
  if (go) go->setActive(on);
}

bool shown(const eng::GameObject* go) { return go && go->activeSelf(); }

// The warning key holds list and index, so different missing entries are reported apart although
// the labels are rewritten at every step.
std::string textAt(const std::vector<std::string>& list, int index, const char* listName) {
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
  eng::warnOnce(eng::str("options.text:", listName, index),
                eng::str("options: the text list ", listName, " has no entry ", index, "; its label stays empty"));
  return {};
}

// The search resumes behind the inserted text, so a replacement that contains the searched word is
// not replaced again. `from` must not be empty: an empty word matches everywhere and the loop
// would not end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

bool sistema::joysave = false;
eng::Ref<options> options::instance;

// Both tables share one index: 3 is the code "ALE" and the label "deutsch". A new language needs a
// place in both, and its label in the keeper's list too, or the stored choice is refused at the
// next start.
const char* const options::kLanguageCodes[kLanguageCount] = {"ptBR", "EN",  "ES",  "ALE", "FRAN",
                                                             "CHI",  "CHI-SIMP", "COR", "JAP", "RU"};
const char* const options::kLanguageLabels[kLanguageCount] = {
    "português", "english", "español", "deutsch", "français", "中文", "中文 (简体)", "한국어", "日本語", "русский"};

int options::languageIndex(const std::string& label) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (label == kLanguageLabels[i]) return i;
  return -1;
}

ENG_REFLECT(options) {
  using O = options;
  r.field("Textps4", &O::Textps4);
  r.field("buttomDebug", &O::buttomDebug);
  r.field("AudioController", &O::AudioController);
  r.field("music", &O::music);
  r.field("soundfx", &O::soundfx);
  r.field("botoes", &O::botoes);
  r.field("idiomaTurno", &O::idiomaTurno);
  r.field("idioma", &O::idioma);
  r.field("textidioma", &O::textidioma);
  r.field("currentAgarraoRemoveSlots", &O::currentAgarraoRemoveSlots);
  r.field("iconJoy", &O::iconJoy);
  r.field("txLoading", &O::txLoading);
  r.field("textoIndividual", &O::textoIndividual);
  r.field("loadXML", &O::loadXML);
  r.field("obj", &O::obj);
  r.field("slotSelecionado", &O::slotSelecionado);
  r.field("backInput", &O::backInput);
  r.field("toque", &O::toque);
  r.field("podeSalvar", &O::podeSalvar);
  r.field("mobile", &O::mobile);
  r.field("checkJoystickIcon", &O::checkJoystickIcon);
  r.field("buttonMapping", &O::buttonMapping);
  r.method("volumMais", &O::volumMais);
  r.method("volumeMenos", &O::volumeMenos);
  r.method("volumeFXmais", &O::volumeFXmais);
  r.method("volumeFXmenos", &O::volumeFXmenos);
  r.method("idiomamais", &O::idiomamais);
  r.method("idiomamenos", &O::idiomamenos);
  r.method("openPanelRemove1", &O::openPanelRemove1);
  r.method("openPanelRemove2", &O::openPanelRemove2);
  r.method("openPanelRemove3", &O::openPanelRemove3);
  r.method("sairdojogo", &O::sairdojogo);
  r.method("OnBackPerformed", &O::OnBackPerformed);
  r.method("LoadRebindings", &O::LoadRebindings);
  r.method("audiocheck", &O::audiocheck);
  r.method("bip", &O::bip);
  r.method("voltar", &O::voltar);
  r.method("removeSlot", &O::removeSlot);
  r.method("leridioma", &O::leridioma);
}

// ---------------------------------------------------------------- life

void options::awake() { instance = this; }

void options::onDestroy() {
  // Another options screen may have taken `instance` in its awake already; that newer reference
  // must survive this one's end.
  if (instance.get() == this) instance.reset();
}

void options::start() {
  using Ctx = eng::InputCallbackContext;
  eng::InputSystem::get().onDeviceChange(this, [this](eng::InputDevice& d, eng::DeviceChange c) {
    OnDeviceChange(d, c);
  });
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  if (buttonMapping) buttonMapping->open();
  else eng::warnOnce("options.buttonMapping", "options: no controls screen; no pad layout is applied");
  LoadRebindings();
  // joysave is static, so coming back to the title within a run does not choose a layout again.
  if (!sistema::joysave) {
    sistema::joysave = true;
    chooseFirstLayout();
  }
  // This first pass uses the index from the scene data; leridioma repeats it once the keeper's
  // language is known.
  audiocheck();
  startRoutine(leridioma(), "leridioma");

  mobile = eng::Platform::isHandheld();
  if (mobile) {
    // The objects are destroyed but obj keeps its length, so the other fixed indices stay right.
    if (eng::GameObject* go = entry(kDesktopOnly)) eng::destroy(go);
  } else {
    if (eng::GameObject* go = entry(kHandheldOnly)) eng::destroy(go);
    if (eng::GameObject* go = entry(kHandheldOnly2)) eng::destroy(go);
  }

  movmentAction = inputActions ? inputActions->findAction(kMoveAction) : nullptr;
  agarraoAction = inputActions ? inputActions->findAction(kRemoveSlotAction) : nullptr;
  if (movmentAction) {
    movmentAction->enable();
    // The value stays between callbacks. The cancel callback below brings it back to zero, which
    // is what lets update accept another push.
    movmentAction->onPerformed(this, [this](const Ctx& c) { movementInput = c.readValueVec2(); });
    movmentAction->onCancelled(this, [this](const Ctx&) { movementInput = {}; });
  } else {
    eng::logWarning("options: no action \"", kMoveAction, "\"; the rows do not step by stick or keys");
  }
  if (agarraoAction) {
    agarraoAction->enable();
    agarraoAction->onPerformed(this, [this](const Ctx&) { removeSlot(); });
  } else {
    eng::logWarning("options: no action \"", kRemoveSlotAction, "\"; slots are removed by their buttons only");
  }
  if (eng::InputAction* back = inputActions && !backInput.empty() ? inputActions->findAction(backInput) : nullptr) {
    back->enable();
    back->onPerformed(this, [this](const Ctx&) { OnBackPerformed(); });
  }
  writeRemoveSlotKey();
}

void options::writeRemoveSlotKey() {
  if (!agarraoAction || agarraoAction->bindings().empty()) return;
  // Written before joybutton::check, which has the last word on the label and empties it again
  // when it hides it.
  if (currentAgarraoRemoveSlots) currentAgarraoRemoveSlots->text = agarraoAction->bindingDisplayString(0, true);
  joybutton::check(iconJoy.get(), agarraoAction, currentAgarraoRemoveSlots.get(), nullptr);
}

// The first pad plugged in picks a layout, unless the player has bindings of their own.
void options::chooseFirstLayout() {
  ButtonMapping* m = buttonMapping.get();
  if (!m || !inputActions) return;
  if (!ButtonMapping::onlyLayoutOverrides(*inputActions)) {
    eng::logDebug("options: the player's own bindings stay; no pad layout");
    return;
  }
  // The first match wins: a device name with both "PS4" and "dual" gets the PS4 layout. Without a
  // match the bindings stay as they are.
  if (joybutton::checkControler("PS4")) m->DefaultPs4();
  else if (joybutton::checkControler("dual")) m->DefaultDual();
  else if (joybutton::checkControler("Xbox") || joybutton::checkControler("XInput")) m->DefaultXbox();
}

void options::OnDeviceChange(eng::InputDevice& device, eng::DeviceChange change) {
  (void)device;
  // Other changes, such as a pad being unplugged, leave the bindings alone.
  if (change != eng::DeviceChange::Reconnected) return;
  ButtonMapping* m = buttonMapping.get();
  if (!m) return;
  m->open();
  if (!inputActions || !ButtonMapping::onlyLayoutOverrides(*inputActions)) return;
  if (joybutton::checkControler("PS4")) m->DefaultPs4();
  else if (joybutton::checkControler("Xbox") || joybutton::checkControler("XInput")) m->DefaultXbox();
}

void options::LoadRebindings() {
  if (!inputActions) inputActions = eng::InputActionAsset::load(kActionsAsset);
  if (inputActions) ButtonMapping::loadOverrides(*inputActions);
}

eng::Routine options::leridioma() {
  // The keeper detects the system language and reads its record in its own start. The wait lets
  // that happen first; read at once, its label might not be settled yet.
  co_await eng::wait(kReadLanguageAfter);
  saveLoad* keeper = saveLoad::instance.get();
  if (!keeper) {
    eng::warnOnce("options.keeper", "options: no save-slot keeper; the language stays as it is");
    co_return;
  }
  // The keeper holds the label, not the file code, so "english" is found and "EN" would give -1,
  // which keeps the language in use.
  const int index = languageIndex(keeper->idioma);
  if (index < 0) co_return;
  idiomaTurno = index;
  audiocheck();
}

// ---------------------------------------------------------------- language and labels

void options::audiocheck() {
  if (music) music->fillAmount = AudioController::volumeMaximoMusica;
  if (soundfx) soundfx->fillAmount = AudioController::volumeMaximoFX;
  // An index outside 0 to 9 leaves label and code as they were; the texts are still loaded again
  // for the code in use.
  if (idiomaTurno >= 0 && idiomaTurno < kLanguageCount) {
    idioma = kLanguageLabels[idiomaTurno];
    if (textidioma) textidioma->text = idioma;
    lang::xml = kLanguageCodes[idiomaTurno];
  }
  if (!loadXML) {
    eng::warnOnce("options.loader", "options: no text loader; the title labels stay as they are");
    return;
  }
  // The loader must know the file before it loads, and writeLabels reads the lists that this load
  // filled.
  loadXML->NomeDoXml = lang::xml;
  loadXML->loaddialogoData();
  writeLabels();
}

void options::writeLabels() {
  const std::vector<std::string>& menu = loadXML->menu;
  if (textoIndividual.size() < kLabelCount)
    eng::warnOnce("options.labels", eng::str("options: ", textoIndividual.size(), " of the ", kLabelCount,
                                             " title labels are set; the others are left out"));
  auto write = [&](size_t i, const std::string& text) {
    if (i < textoIndividual.size() && textoIndividual[i]) textoIndividual[i]->text = text;
  };
  for (size_t i = 0; i < kLabelCount; ++i)
    if (kLabelMenu[i] >= 0) write(i, textAt(menu, kLabelMenu[i], "menu"));
  const std::string slotWord = textAt(menu, kSlotWord, "menu");
  // Labels 25 to 27 get the slot word and a number: n = 2 writes label 26.
  for (int n = 1; n <= kSlotCount; ++n) write(static_cast<size_t>(24 + n), slotWord + " " + std::to_string(n));
  write(30, replaceAll(textAt(loadXML->dialogos, kHotkeyHint, "dialogos"), kHotkeyMark, kHotkeyText));
  if (txLoading) txLoading->text = textAt(loadXML->dialogos, kLoadingText, "dialogos");
}

// ---------------------------------------------------------------- stepping

void options::update() {
  const float x = movementInput.x;
  // Rest arms the next step: podeSalvar rises here and falls after a push, so a direction held
  // over many frames counts once.
  if (x == 0.0f) {
    toque = false;
    podeSalvar = true;
    return;
  }
  // A value between rest and full, such as 0.7, is neither a step nor a rest: it changes nothing
  // and does not arm the next step.
  if ((x != 1.0f && x != -1.0f) || !podeSalvar) return;
  const int direction = x > 0 ? 1 : -1;
  const eng::ui::Selectable* selected = ButtonSelect::quemSou.get();
  // A missing row is null; testing `selected` first keeps "nothing selected" from matching it.
  if (selected && selected == row(0)) stepVolume(AudioController::volumeMaximoMusica, direction);
  else if (selected && selected == row(1)) stepVolume(AudioController::volumeMaximoFX, direction);
  else if (selected && selected == row(2)) stepLanguage(direction);
  // Must come before storeLanguage, since audiocheck turns the stepped index into the label that
  // is stored.
  audiocheck();
  toque = true;
  storeLanguage();
  podeSalvar = false;
}

void options::stepVolume(float& volume, int direction) {
  // Working in whole levels keeps rounding errors from adding up: 0.7 becomes level 7, and a step
  // up gives 8 / 10 = 0.8. A value between levels snaps to one, so 0.74 also steps up to 0.8.
  const int level = static_cast<int>(std::lround(volume * kVolumeLevels));
  if (direction > 0 ? level >= kVolumeLevels : level <= 0) return;
  volume = static_cast<float>(level + direction) / kVolumeLevels;
  // bip also hands the music volume to the playing source, so it has to follow the assignment for
  // the new level to be heard.
  bip();
}

bool options::stepLanguage(int direction) {
  // The list does not wrap around. At either end false tells the touch buttons to skip the
  // relabelling and the store.
  if (direction > 0 ? idiomaTurno >= kLanguageCount - 1 : idiomaTurno <= 0) return false;
  idiomaTurno += direction;
  bip();
  return true;
}

void options::storeLanguage() {
  saveLoad* keeper = saveLoad::instance.get();
  if (!keeper) {
    eng::warnOnce("options.keeper.store", "options: no save-slot keeper; the language is not stored");
    return;
  }
  // Of these two, savelinguagem writes only the label to the record; the index stays with the
  // keeper.
  keeper->idioma = idioma;
  keeper->counter = idiomaTurno;
  keeper->savelinguagem();
}

void options::volumMais() {
  stepVolume(AudioController::volumeMaximoMusica, 1);
  audiocheck();
}
void options::volumeMenos() {
  stepVolume(AudioController::volumeMaximoMusica, -1);
  audiocheck();
}
void options::volumeFXmais() {
  stepVolume(AudioController::volumeMaximoFX, 1);
  audiocheck();
}
void options::volumeFXmenos() {
  stepVolume(AudioController::volumeMaximoFX, -1);
  audiocheck();
}

// The touch buttons keep the language as the stick does, so a handheld keeps it too.
void options::idiomamais() {
  if (!stepLanguage(1)) return;
  audiocheck();
  storeLanguage();
}
void options::idiomamenos() {
  if (!stepLanguage(-1)) return;
  audiocheck();
  storeLanguage();
}

void options::bip() {
  ::AudioController* audio = AudioController.get();
  if (!audio) return;
  ::AudioController::playEffect(audio->sFX2.get(), audio->soundFX(kStepSound));
  if (audio->sMusic) audio->sMusic->setVolume(::AudioController::volumeMaximoMusica);
}

// ---------------------------------------------------------------- panels

eng::GameObject* options::entry(size_t index) const { return index < obj.size() ? obj[index].get() : nullptr; }

eng::ui::Button* options::row(size_t index) const { return index < botoes.size() ? botoes[index].get() : nullptr; }

void options::OnBackPerformed() { voltar(); }

void options::voltar() {
  const eng::ui::Button* gate = row(kBackGate);
  // One press closes one panel at most. If the slot list is hidden, or its gate button is missing
  // or disabled, the second panel gets its turn.
  if (shown(entry(kSlotList)) && gate && gate->enabled()) {
    setActive(entry(kSlotList), false);
    setActive(entry(kMainMenu), true);
    setActive(entry(kHiddenOnRemoval), false);
    bip();
  } else if (shown(entry(kBackFrom))) {
    bip();
    setActive(entry(kBackFrom), false);
    setActive(entry(kBackTo), true);
  }
}

void options::removeSlot() {
  const eng::GameObject* selected = slotSelecionado.get();
  saveLoad* keeper = saveLoad::instance.get();
  if (!selected || !keeper || !shown(entry(kSlotList))) return;
  for (int n = 1; n <= kSlotCount; ++n) {
    if (selected->name != "slot" + std::to_string(n)) continue;
    const size_t panel = static_cast<size_t>(n - 1);
    const eng::GameObject* filled = panel < keeper->panelslot.size() ? keeper->panelslot[panel].get() : nullptr;
    // slotcheck shows the first three panels for filled slots, so their state answers whether
    // there is something to delete: "slot2" asks panel 1, and a hidden one opens nothing.
    if (shown(filled)) openRemoval(n);
    return;
  }
}

void options::openRemoval(int slot) {
  setActive(entry(kRemoval), true);
  // All three contents are set in one pass, so one left on earlier disappears: slot 2 turns entry
  // 6 on, 5 and 7 off.
  for (int n = 1; n <= kSlotCount; ++n) setActive(entry(kFirstRemovalContent + static_cast<size_t>(n - 1)), n == slot);
  setActive(entry(kSlotList), false);
  setActive(entry(kMainMenu), false);
  setActive(entry(kHiddenOnRemoval), false);
}

void options::openPanelRemove1() {
  openRemoval(1);
  bip();
}
void options::openPanelRemove2() {
  openRemoval(2);
  bip();
}
void options::openPanelRemove3() {
  openRemoval(3);
  bip();
}

void options::sairdojogo() { eng::Platform::quit(); }

// ---------------------------------------------------------------- resolutions

ENG_REFLECT(resolucao) {
  r.field("w", &resolucao::w);
  r.field("h", &resolucao::h);
  r.field("texto", &resolucao::texto);
  r.method("resolu1", &resolucao::resolu1);
  r.method("resolu2", &resolucao::resolu2);
  r.method("resolu3", &resolucao::resolu3);
  r.method("resolu4", &resolucao::resolu4);
}

// The size is the one the run began with: a smaller mode chosen before must not
// become the new full size.
void resolucao::start() {
  if (!g_runWidth) {
    g_runWidth = eng::Platform::screenWidth();
    g_runHeight = eng::Platform::screenHeight();
  }
  w = *g_runWidth;
  h = *g_runHeight;
  // Shows the size in use now, which differs from w and h after a smaller mode was chosen.
  if (texto) texto->text = std::to_string(eng::Platform::screenWidth()) + "x" + std::to_string(eng::Platform::screenHeight());
}

void resolucao::apply(int divisor) {
  // Whole-number division drops the remainder: 1366 x 768 divided by 4 gives 341 x 192. The four
  // buttons pass 1 to 4, so the divisor is not zero; w and h are 0 until start has run.
  const int width = w / divisor, height = h / divisor;
  eng::Platform::setResolution(width, height, true);
  if (texto) texto->text = std::to_string(width) + "x" + std::to_string(height);
}
