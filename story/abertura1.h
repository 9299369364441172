#pragma once
// The intro slideshows: panels of pictures switched on and off on a fixed schedule
// with music, before the play scene. Confirm (or a skip button bound to cortacena)
// skips once: the fade panel comes up, the music fades, and the next scene loads by
// build index three seconds later. All waits are in scaled time.
//
// cutscene: the panels; [5] is the fade panel of a skip (its animator plays "fadeIN").
// botao: skip hints; [0] is removed on handheld platforms, [1] elsewhere; the first
// slideshow's [2] is always removed. Missing panels and hints are skipped with one
// warning each; a skip always ends in its load (directly, with one error, when the
// scene has no loading screen).
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_actions.h"

class AudioController;
class TelaDeCarregamento;

namespace abertura_detail {
// The state and the skip both slideshows share.
struct Slideshow {
  // Looks up "confirm", enables it and registers the skip handler; finds the loading
  // screen; records the platform and removes the hint that does not apply.
  void begin(eng::Behaviour& owner, void (*skip)(eng::Behaviour&), size_t alwaysRemoved);
  // Removes the handler and disables the action (a second call is a no-op).
  void release();
  eng::GameObject* panel(const eng::Behaviour& owner, size_t i) const;
  void showPanel(const eng::Behaviour& owner, size_t i, bool on) const;
  // The skip's routine body: fade panel, music fade, release, then the load.
  eng::Routine corta(eng::Behaviour& owner, int buildIndex);

  std::vector<eng::Ref<eng::GameObject>>* cutscene = nullptr;
  std::vector<eng::Ref<eng::GameObject>>* botao = nullptr;
  eng::Ref<::AudioController>* audio = nullptr;
  eng::Ref<::TelaDeCarregamento>* loader = nullptr;
  bool* mobile = nullptr;
  std::shared_ptr<eng::InputActionAsset>* inputActions = nullptr;
  eng::InputAction** confirm = nullptr;
  int handler = -1;
};
}  // namespace abertura_detail

class abertura1 : public eng::Behaviour {
  ENG_TYPE(abertura1)

  static eng::Ref<abertura1> instance;

  std::vector<eng::Ref<eng::GameObject>> cutscene;
  bool cordado = false;
  eng::Ref<::AudioController> AudioController;
  bool mobile = false;
  std::vector<eng::Ref<eng::GameObject>> botao;
  eng::Ref<::TelaDeCarregamento> TelaDeCarregamento;
  std::shared_ptr<eng::InputActionAsset> inputActions;
  eng::InputAction* confirm = nullptr;

  abertura1();
  void start() override;

  void OnJumpPerformed() { cortacena(); }
  void cortacena();
  // Removes the confirm handler and disables the action (the text loader's scene cue).
  void releaseConfirm() { show_.release(); }

  eng::Routine inicia();
  eng::Routine corta();

 private:
  abertura_detail::Slideshow show_;
};
