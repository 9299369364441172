#pragma once
// Opens and closes the attribute screen with the "atributos" action, and closes it
// with "cancel". Opening goes through the game controller (free play only) and then
// writes the screen's captions; `atributosAberto` says the screen is open, and is
// cleared by every close, whoever closes it, so the action always opens it again.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/ui/canvas.h"

class _GameController;

class openAtributos : public eng::Behaviour {
  ENG_TYPE(openAtributos)

  eng::Ref<::_GameController> _GameController;  // found by type at start-up
  bool atributosAberto = false;
  std::vector<eng::Ref<eng::ui::Text>> textos;  // [0] heading, [1] points caption
  std::shared_ptr<eng::InputActionAsset> inputActions;  // "InputController"
  eng::InputAction* atributosAction = nullptr;  // "atributos"
  eng::InputAction* back = nullptr;             // "cancel"

  void start() override;
  void update() override;

  void OnAtributosPerformed();
  void OnBackPerformed();

 private:
  ::_GameController* controller();
};
