/*
 * Builds an options screen and a controls screen in memory, wired by hand to one audio controller,
 * one save keeper and one text loader, so that a test can drive them with queued input. The
 * constructor assembles the parts but leaves the options object inactive, which gives a test room
 * to change fields before startOptions switches it on. Queued input needs a stepped frame to take
 * effect, so press, release and tap each step frames themselves. The volumes and the selected row
 * are static state shared with the screens: the constructor resets the volumes, and selectRow sets
 * the row.
 */
#pragma once
// A title scene's options screen and controls screen for the tests: the audio
// controller, the save-slot keeper, a text loader on the shipped language files, the
// options' rows and panels, and a data folder of the test's own.
#include <memory>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/ButtonMapping.h"
#include "core/ButtonSelect.h"
#include "core/joybutton.h"
#include "core/options.h"
#include "core/saveLoad.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "story/loadXML.h"
#include "tests/core/save_rig.h"

namespace testutil {

// Members are destroyed in reverse order, so the data folder, declared first, outlives the
// runtime. The raw pointers refer to objects made through rt and are not freed here.
struct OptionsRig {
  static constexpr float kFrame = 1.0f / 60.0f;
  TempDataDir data;
  eng::Runtime rt;
  eng::LogCapture log;
  AudioController* audio = nullptr;
  saveLoad* keeper = nullptr;
  loadXML* loader = nullptr;
  ButtonMapping* mapping = nullptr;
  joybutton* joy = nullptr;
  options* opt = nullptr;
  eng::GameObject* canvas = nullptr;
  eng::GameObject* controls = nullptr;  // the controls screen
  std::vector<eng::ui::Text*> keyLabels;

  OptionsRig() {
    // Defines the same nineteen names, fx0 to fx18, that go into SoundFX below, so each index
    // there names a known clip.
    for (int i = 0; i < 19; ++i) eng::audio::ClipLibrary::define("fx" + std::to_string(i), eng::audio::SoundKind::Click);
    // Static values outlast a rig; without this reset a test that ended in silence would start the
    // next one silent.
    AudioController::volumeMaximoMusica = 1;
    AudioController::volumeMaximoFX = 1;
    auto* root = rt.createObject("_AudioController");
    audio = root->addComponent<AudioController>();
    audio->autotoca = false;
    audio->sMusic = rt.createObject("sMusic", root)->addComponent<eng::audio::AudioSource>();
    audio->sFX = rt.createObject("sFX", root)->addComponent<eng::audio::AudioSource>();
    audio->sFX2 = rt.createObject("sFX2", root)->addComponent<eng::audio::AudioSource>();
    for (int i = 0; i < 19; ++i) audio->SoundFX.push_back("fx" + std::to_string(i));
    keeper = rt.createObject("saveLoad")->addComponent<saveLoad>();
    canvas = rt.createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>();
    auto* texts = rt.createObject("textos");
    loader = texts->addComponent<loadXML>();
    joy = rt.createObject("joybutton")->addComponent<joybutton>();

    controls = rt.createObject("controles", canvas);
    controls->addComponent<eng::ui::CanvasGroup>();
    mapping = controls->addComponent<ButtonMapping>();
    mapping->canvasGroup = controls->getComponent<eng::ui::CanvasGroup>();
    mapping->panelPress = rt.createObject("panelPress", controls);
    mapping->panelPress->setActive(false);
    mapping->checkJoystickIcon = joy;
    // Addresses of the references, so that one loop can fill them. keyLabels keeps this order: 0
    // is jump, 7 is atributo.
    eng::Ref<eng::ui::Text>* labels[] = {&mapping->currentJumpKeyText, &mapping->currentAttackKeyText,
                                         &mapping->currentBackKeyText, &mapping->currentAgarraoKeyText,
                                         &mapping->currentMenuKeyText, &mapping->currentMapKeyText,
                                         &mapping->currentRepairKeyText, &mapping->currentAtributoKeyText};
    for (auto* l : labels) {
      auto* t = rt.createObject("tecla", controls)->addComponent<eng::ui::Text>();
      *l = t;
      keyLabels.push_back(t);
    }

    auto* holder = rt.createObject("optionsController");
    // Off before the component is added, so frames stepped earlier do not start the options.
    holder->setActive(false);
    opt = holder->addComponent<options>();
    opt->AudioController = audio;
    opt->loadXML = loader;
    opt->buttonMapping = mapping;
    opt->checkJoystickIcon = joy;
    opt->music = rt.createObject("music", canvas)->addComponent<eng::ui::Image>();
    opt->soundfx = rt.createObject("soundfx", canvas)->addComponent<eng::ui::Image>();
    opt->textidioma = rt.createObject("textidioma", canvas)->addComponent<eng::ui::Text>();
    opt->buttomDebug = rt.createObject("buttomDebug", canvas)->addComponent<eng::ui::Text>();
    opt->Textps4 = rt.createObject("Textps4", canvas)->addComponent<eng::ui::Text>();
    // The order matters to selectRow: 0 is music, 1 effects, 2 language. Index 3 is a slot button.
    for (const char* name : {"musica", "efeitos", "idioma", "slot1"}) {
      auto* b = rt.createObject(name, canvas);
      b->addComponent<eng::ui::Image>();
      opt->botoes.push_back(b->addComponent<eng::ui::Button>());
    }
    for (int i = 0; i < 31; ++i)
      opt->textoIndividual.push_back(rt.createObject("label" + std::to_string(i), canvas)->addComponent<eng::ui::Text>());
  }
  virtual ~OptionsRig() = default;

  // Starts the options screen (and the rest) and lets its language read run.
  void startOptions() {
    opt->gameObject().setActive(true);
    seconds(0.2f);
  }
  // Adding 0.5 rounds to the nearest frame: 0.2 s gives 12, even if the division lands just under
  // it.
  void seconds(float s) { rt.stepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
  void frames(int n = 1) { rt.stepFrames(n, kFrame); }

  eng::InputSystem& input() { return eng::InputSystem::get(); }
  int keyboard() { return input().keyboard()->id(); }
  // Device 0 stands for the keyboard. The key stays down until release is called.
  void press(const std::string& key, int device = 0) {
    input().queueButton(device ? device : keyboard(), key, 1);
    frames();
  }
  void release(const std::string& key, int device = 0) {
    input().queueButton(device ? device : keyboard(), key, 0);
    frames();
  }
  void tap(const std::string& key, int device = 0) {
    press(key, device);
    release(key, device);
  }
  // The selected options row, as the title's buttons report it.
  void selectRow(size_t row) { ButtonSelect::quemSou = opt->botoes[row].get(); }

  eng::InputAction* action(const char* name) { return eng::InputActionAsset::load("InputController")->findAction(name); }
  std::string stored(const std::string& key) { return store().get(key); }
};

}  // namespace testutil
