#pragma once
// The title's options screen: music and effect volume in steps of 0.1 (eleven levels,
// not stored), the language (ten, stored under "lang" by the save-slot keeper), the
// confirmation before a filled slot is deleted, quitting, the default pad layout for a
// pad plugged in at the first start of a run or reconnected, the remove-slot key label
// and the localized labels of the title screens.
//
// At start it first applies the stored rebinding overrides, so a pad layout chosen
// then never hides the player's own bindings; a layout is applied only while the
// rebindable actions carry no override or exactly one of the layouts.
//
// Stick and keys: left or right on the music, effects or language row steps it once
// per push (the direction must return to rest first); every push, on any row, relabels
// and stores the language. The touch buttons step the same and store the language too.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

class AudioController;
class ButtonMapping;
class joybutton;
class loadXML;

class options : public eng::Behaviour {
  ENG_TYPE(options)

  static eng::Ref<options> instance;

  // Languages by index: their file codes and labels.
  static constexpr int kLanguageCount = 10;
  static const char* const kLanguageCodes[kLanguageCount];
  static const char* const kLanguageLabels[kLanguageCount];
  // The language label's index, or -1.
  static int languageIndex(const std::string& label);

  // ---- scene data ----
  eng::Ref<eng::ui::Text> Textps4;      // diagnostics: device names examined
  eng::Ref<eng::ui::Text> buttomDebug;  // diagnostics: the last binding taken
  eng::Ref<::AudioController> AudioController;
  eng::Ref<eng::ui::Image> music;    // fill amount: music volume
  eng::Ref<eng::ui::Image> soundfx;  // fill amount: effect volume
  // [0] music row, [1] effects row, [2] language row, [3] a slot button whose enabled
  // state lets "back" leave the slot list.
  std::vector<eng::Ref<eng::ui::Button>> botoes;
  int idiomaTurno = 1;
  std::string idioma;
  eng::Ref<eng::ui::Text> textidioma;
  eng::Ref<eng::ui::Text> currentAgarraoRemoveSlots;  // the "removeslot" key label
  eng::Ref<eng::ui::Image> iconJoy;
  eng::Ref<eng::ui::Text> txLoading;
  std::vector<eng::Ref<eng::ui::Text>> textoIndividual;  // the title labels, 31 of them
  eng::Ref<::loadXML> loadXML;
  // [0] slot list, [1] main menu, [3] hidden while the removal confirmation is open,
  // [4] the removal confirmation, [5] to [7] its contents for slots 1 to 3, [8] and
  // [10] handheld only, [9] desktop only, [11] a panel that "back" leaves for [12].
  std::vector<eng::Ref<eng::GameObject>> obj;
  eng::Ref<eng::GameObject> slotSelecionado;  // set by the slot buttons
  std::string backInput = "cancel";          // the action whose press is "back"
  bool toque = false;
  bool podeSalvar = true;
  bool mobile = false;
  eng::Ref<::joybutton> checkJoystickIcon;
  eng::Ref<::ButtonMapping> buttonMapping;

  // ---- found at start ----
  std::shared_ptr<eng::InputActionAsset> inputActions;  // "InputController"
  eng::InputAction* movmentAction = nullptr;
  eng::InputAction* agarraoAction = nullptr;  // "removeslot"
  eng::Vec2 movementInput;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // ---- buttons ----
  void volumMais();
  void volumeMenos();
  void volumeFXmais();
  void volumeFXmenos();
  void idiomamais();
  void idiomamenos();
  void openPanelRemove1();
  void openPanelRemove2();
  void openPanelRemove3();
  void sairdojogo();
  void OnBackPerformed();

  void LoadRebindings();
  void audiocheck();
  void bip();
  void voltar();
  void removeSlot();
  void OnDeviceChange(eng::InputDevice& device, eng::DeviceChange change);
  eng::Routine leridioma();

 private:
  void chooseFirstLayout();
  void writeLabels();
  void writeRemoveSlotKey();
  // One step of a volume (+1 / -1), within 0..1, with the step sound.
  void stepVolume(float& volume, int direction);
  bool stepLanguage(int direction);
  void storeLanguage();
  void openRemoval(int slot);
  eng::GameObject* entry(size_t index) const;
  eng::ui::Button* row(size_t index) const;
};

// Four full-screen resolutions: the size the run began with divided by 1 to 4.
class resolucao : public eng::Behaviour {
  ENG_TYPE(resolucao)

  int w = 0;
  int h = 0;
  eng::Ref<eng::ui::Text> texto;

  void start() override;
  void resolu1() { apply(1); }
  void resolu2() { apply(2); }
  void resolu3() { apply(3); }
  void resolu4() { apply(4); }

 private:
  void apply(int divisor);
};
