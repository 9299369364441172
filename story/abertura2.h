#pragma once
// The second intro slideshow: see abertura1.h. Its schedule shows panel 0 after 24 s;
// a skip loads build index 5.
#include <memory>
#include <vector>

#include "story/abertura1.h"

class abertura2 : public eng::Behaviour {
  ENG_TYPE(abertura2)

  static eng::Ref<abertura2> instance;

  std::vector<eng::Ref<eng::GameObject>> cutscene;
  bool cordado = false;
  eng::Ref<::AudioController> AudioController;
  bool mobile = false;
  std::vector<eng::Ref<eng::GameObject>> botao;
  eng::Ref<::TelaDeCarregamento> TelaDeCarregamento;
  std::shared_ptr<eng::InputActionAsset> inputActions;
  eng::InputAction* confirm = nullptr;

  abertura2();
  void start() override;

  void OnJumpPerformed() { cortacena(); }
  void cortacena();
  void releaseConfirm() { show_.release(); }

  eng::Routine inicia();
  eng::Routine corta();

 private:
  abertura_detail::Slideshow show_;
};
