#pragma once
// A menu button of the title screens and the save confirmation: the pointer that
// follows the selection, the selection sound, the switches between panels, and the
// routine that enters the game from a slot button.
//
// The selected button is selected again every frame, so the menu focus never leaves
// the last selected one (a removed button reads as none and nothing is selected).
//
// Entering the game (`carregar`, started by a slot button): at once the slot key is
// set, a filled slot asks for a continue and the play scene (build index 6), the slot
// buttons go off; 1 s later the screen fades; 2 s after that the loading screen loads
// `scenename` (a new game: 2 unless scene data sets another).
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/selectable.h"

class AudioController;
class TelaDeCarregamento;

class ButtonSelect : public eng::Behaviour, public eng::ui::SelectHandler {
  ENG_TYPE(ButtonSelect)

  // The button selected now, selected again every frame, and the one last selected
  // (the options screen compares it with its rows).
  static eng::Ref<eng::ui::Selectable> botaoatual;
  static eng::Ref<eng::ui::Selectable> quemSou;

  eng::Ref<eng::Behaviour> optionscontroller;  // the options screen, told the selected slot
  eng::Ref<::AudioController> AudioController;
  // [0] the menu pointer, [1] the panel a switch shows, [2] the panel it hides (the
  // button's own), [3] the fade, whose animator plays "fadeIN".
  std::vector<eng::Ref<eng::GameObject>> obj;
  std::vector<eng::Ref<eng::ui::Button>> botoes;  // the slot buttons, off once a slot is chosen
  int scenename = 2;                    // build index of a new game; 6 (the play scene) to continue
  std::string slotName = "savegame1";   // the slot this button stands for
  eng::Ref<eng::GameObject> dedoload;   // the slot list's pointer
  bool mobile = false;                  // a handheld device (read at start)
  eng::Ref<::TelaDeCarregamento> TelaDeCarregamento;  // found at start
  eng::Ref<eng::Behaviour> opti;        // in "Titulo": the options on "optionsController"
  std::string sceneName;                // the active scene at start

  void start() override;
  void update() override;

  // The button became selected.
  void onSelect() override { OnSelect(); }
  void OnSelect();

  // ---- panel switches, bound to clicks ----
  void load();
  void backremove();
  void options();
  void back();  // as options, 0.1 s later
  void CancelSave();  // the save confirmation's "no"
  eng::Routine tempo();
  eng::Routine tempo2();  // as CancelSave, 0.1 s later

  eng::Routine carregar();

 private:
  void switchPanels();
  void cancelSave();
};
