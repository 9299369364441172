/*
 * Drives a menu button: selecting it moves the pointer and plays a sound, and its handlers swap
 * panels, leave the save prompt or start a game slot. The entries of obj are used by position: 0
 * is the pointer, 1 the panel to show, 2 the panel to hide and 3 the object that plays the fade.
 * Outside handhelds, OnSelect records the button in botaoatual, which all instances share and
 * which update selects again each frame. carregar runs as a routine: it locks the menu, records
 * the slot, fades and then loads the scene.
 */
#include "core/ButtonSelect.h"

#include "core/AudioController.h"
#include "core/TelaDeCarregamento.h"
#include "core/_GameController.h"
#include "core/options.h"
#include "core/colisorSave.h"
#include "core/saveLoad.h"
#include "engine/anim/animator.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr const char* kTitleScene = "Titulo";
constexpr const char* kOptionsObject = "optionsController";
constexpr const char* kOptionsType = "options";
constexpr int kSelectSound = 10;  // SoundFX entries
constexpr int kStartSound = 9;
constexpr int kPlayScene = 6;        // build index of a continue
constexpr int kKeepPointerScene = 5;  // a handheld keeps the pointer on a button for this scene
constexpr float kSwitchDelay = 0.1f;
// Together with kLoadAfterFade this puts the scene load three seconds after carregar starts: one
// before the fade and two after it.
constexpr float kFadeAfter = 1.0f;
constexpr float kLoadAfterFade = 2.0f;
constexpr const char* kSlotKeys[] = {"savegame1", "savegame2", "savegame3"};

// These statics outlive any single button, so they are registered for clearing here; another
// shared reference would need adding.
eng::StaticReset g_resetStatics([] {
  ButtonSelect::botaoatual.reset();
  ButtonSelect::quemSou.reset();
});

// A list that is too short gives null, as does an empty reference, so a button may fill just the
// entries it uses.
eng::GameObject* entry(const std::vector<eng::Ref<eng::GameObject>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

void setActive(eng::GameObject* go, bool on) {
  if (go) go->setActive(on);
}

// The filled-slot panel of a slot key, or none.
eng::GameObject* filledPanel(const std::string& key) {
  // The key's position in kSlotKeys is the panel's index: "savegame2" gives panelslot[1]. An
  // unknown key gives null, which carregar treats like a slot without a save.
  saveLoad* keeper = saveLoad::instance.get();
  if (!keeper) return nullptr;
  for (size_t n = 0; n < std::size(kSlotKeys); ++n)
    if (key == kSlotKeys[n]) return entry(keeper->panelslot, n);
  return nullptr;
}

}  // namespace

eng::Ref<eng::ui::Selectable> ButtonSelect::botaoatual;
eng::Ref<eng::ui::Selectable> ButtonSelect::quemSou;

ENG_REFLECT(ButtonSelect) {
  using B = ButtonSelect;
  r.field("optionscontroller", &B::optionscontroller);
  r.field("AudioController", &B::AudioController);
  r.field("obj", &B::obj);
  r.field("botoes", &B::botoes);
  r.field("scenename", &B::scenename);
  r.field("slotName", &B::slotName);
  r.field("dedoload", &B::dedoload);
  r.field("mobile", &B::mobile);
  r.field("TelaDeCarregamento", &B::TelaDeCarregamento);
  r.field("opti", &B::opti);
  r.field("sceneName", &B::sceneName);
  r.method("OnSelect", &B::OnSelect);
  r.method("load", &B::load);
  r.method("backremove", &B::backremove);
  r.method("options", &B::options);
  r.method("back", &B::back);
  r.method("CancelSave", &B::CancelSave);
  r.method("tempo", &B::tempo);
  r.method("tempo2", &B::tempo2);
  r.method("carregar", &B::carregar);
}

void ButtonSelect::start() {
  sceneName = eng::SceneManager::get().activeSceneName();
  if (sceneName == kTitleScene) {
    eng::GameObject* holder = eng::rt().find(kOptionsObject);
    eng::Component* c = holder ? holder->getComponent(kOptionsType) : nullptr;
    // The static_cast checks nothing itself, so isBehaviour has to come first. In the title scene
    // this replaces whatever opti held, with null if nothing suitable is found.
    opti = c && c->isBehaviour() ? static_cast<eng::Behaviour*>(c) : nullptr;
  }
  // Inside the class the member TelaDeCarregamento hides the type of the same name, so the type
  // needs the leading "::"; options and AudioController are in the same position.
  TelaDeCarregamento = eng::rt().findObjectOfType<::TelaDeCarregamento>();
  mobile = eng::Platform::isHandheld();
  if (mobile && scenename != kKeepPointerScene)
    if (eng::GameObject* pointer = entry(obj, 0)) eng::destroy(pointer);
}

// Selecting what is selected already changes nothing, so this plays no sound.
void ButtonSelect::update() {
  if (eng::ui::Selectable* current = botaoatual.get()) current->select();
}

void ButtonSelect::OnSelect() {
  // On a handheld a selection just plays the sound: nothing is recorded and no pointer moves.
  if (!mobile) {
    eng::ui::Selectable* self = gameObject().getComponent<eng::ui::Selectable>();
    botaoatual = self;
    quemSou = self;
    const eng::Vec3 at = transform().position();
    if (eng::GameObject* pointer = entry(obj, 0)) {
      const eng::Vec3 p = pointer->transform().position();
      // Just the height follows the button. With the pointer at (120, 40, 0) and the button at
      // (300, -80, 5), it goes to (120, -80, 0).
      pointer->transform().setPosition({p.x, at.y, p.z});
    }
    // The cast gives null for any other kind of controller, and the slot is then not recorded.
    if (auto* screen = dynamic_cast<::options*>(optionscontroller.get())) screen->slotSelecionado = &gameObject();
    // This second pointer takes both x and y from the button and keeps its own depth, but it moves
    // only while it is visible.
    if (dedoload && dedoload->activeInHierarchy()) {
      const eng::Vec3 p = dedoload->transform().position();
      dedoload->transform().setPosition({at.x, at.y, p.z});
    }
  }
  if (AudioController) ::AudioController::playEffect(AudioController->sFX2, AudioController->soundFX(kSelectSound));
}

// ---------------------------------------------------------------- panel switches

void ButtonSelect::switchPanels() {
  setActive(entry(obj, 2), false);
  setActive(entry(obj, 1), true);
}

void ButtonSelect::load() {
  switchPanels();
  if (saveLoad* keeper = saveLoad::instance.get()) keeper->slotcheck();
  else eng::warnOnce("ButtonSelect.keeper", "ButtonSelect: no save-slot keeper; the slot panels are not filled");
  setActive(dedoload.get(), true);
}

// Going back to the slot list repeats load, so the slots are checked again.
void ButtonSelect::backremove() { load(); }

void ButtonSelect::options() { switchPanels(); }

void ButtonSelect::back() { startRoutine(tempo(), "tempo"); }

eng::Routine ButtonSelect::tempo() {
  co_await eng::wait(kSwitchDelay);
  switchPanels();
}

void ButtonSelect::CancelSave() { cancelSave(); }

// The delayed form of CancelSave: the same steps after a tenth of a second.
eng::Routine ButtonSelect::tempo2() {
  co_await eng::wait(kSwitchDelay);
  cancelSave();
}

void ButtonSelect::cancelSave() {
  switchPanels();
  // The panels and this flag change even when there is no game controller; then just the return to
  // GAMEPLAY is left out.
  colisorSave::active = false;
  if (_GameController* gc = _GameController::instance.get()) gc->CurrentState = GameState::GAMEPLAY;
  else eng::warnOnce("ButtonSelect.gc", "ButtonSelect: no game controller; the game state stays");
}

// ---------------------------------------------------------------- entering the game

eng::Routine ButtonSelect::carregar() {
  if (opti) opti->setEnabled(false);
  if (AudioController) ::AudioController::playEffect(AudioController->sFX2, AudioController->soundFX(kStartSound));
  if (eng::Animator* own = gameObject().getComponent<eng::Animator>()) own->setEnabled(true);
  if (eng::GameObject* pointer = entry(obj, 0)) eng::destroy(pointer);
  // An active filled panel marks a slot with a save. With slotName "savegame2" and panelslot[1]
  // active, carregando is set and scenename becomes 6; otherwise scenename keeps its own value.
  if (eng::GameObject* filled = filledPanel(slotName); filled && filled->activeSelf()) {
    saveLoad::carregando = true;
    scenename = kPlayScene;
  }
  // Set for a new game as well as a continue, and before the first wait.
  saveLoad::slot = slotName;
  // Done before the first wait, so the listed buttons are already off during the seconds until the
  // load.
  for (const eng::Ref<eng::ui::Button>& b : botoes)
    if (b) b->setEnabled(false);

  co_await eng::wait(kFadeAfter);
  // The fade is optional: without the object or its animator the wait below still runs and the
  // load follows.
  if (eng::GameObject* fader = entry(obj, 3))
    if (eng::Animator* a = fader->getComponent<eng::Animator>()) a->play("fadeIN");

  co_await eng::wait(kLoadAfterFade);
  eng::logDebug("iniciou com slot ", saveLoad::slot);
  if (::TelaDeCarregamento* screen = TelaDeCarregamento.get()) {
    // Started on the loading screen, so the loading routine belongs to that object and not to this
    // button.
    screen->startRoutine(screen->LoadAsynchronously(scenename), "LoadAsynchronously");
  } else {
    eng::logError("ButtonSelect on '", gameObject().name, "': no loading screen in the scene; build index ",
                  scenename, " is loaded directly");
    eng::SceneManager::get().loadScene(scenename);
  }
}
