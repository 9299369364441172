#pragma once
// Steps through a list of buttons with the "movimento" action, one button per push:
// a list runs top to bottom (`Vertical`) or left to right, and wraps at both ends.
// A push counts once until the direction is released.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/ui/selectable.h"

class ButtonNavegation : public eng::Behaviour {
  ENG_TYPE(ButtonNavegation)

  bool Vertical = false;
  std::vector<eng::Ref<eng::ui::Button>> buttons;
  int currentButton = 0;
  std::string inputActions = "InputController";  // the actions asset, by resource name
  eng::InputAction* movmentAction = nullptr;
  bool diressionalpress = false;  // a direction is held
  eng::Vec2 movementInput;

  void start() override;

 private:
  void onMove(const eng::InputCallbackContext& context);
  void onRelease();
  void selectCurrent();

  std::shared_ptr<eng::InputActionAsset> asset_;  // keeps the action alive
};
