#pragma once
// A key label elsewhere in the interface: each time it is shown it writes the first
// key of the action its flag selects into its labels, then hands them to the shared
// key-label check (which hides them on this build).
#include <memory>

#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/ui/canvas.h"

class joybutton;

class autotextKey : public eng::Behaviour {
  ENG_TYPE(autotextKey)

  eng::Ref<eng::ui::Text> text;    // screen label, may be none
  eng::Ref<eng::ui::Text> text3d;  // world label, may be none
  eng::Ref<eng::ui::Image> iconJoy;
  eng::Ref<::joybutton> checkJoystickIcon;
  // The first flag set chooses the action ("shield" stands for "repair").
  bool jump = false;
  bool attack = false;
  bool movment = false;
  bool agarrao = false;
  bool back = false;
  bool atributos = false;
  bool shield = false;
  bool confirm = false;

  std::shared_ptr<eng::InputActionAsset> inputActions;
  eng::InputAction* jumpAction = nullptr;
  eng::InputAction* attackAction = nullptr;
  eng::InputAction* movmentAction = nullptr;
  eng::InputAction* agarraoAction = nullptr;
  eng::InputAction* backAction = nullptr;
  eng::InputAction* atributosAction = nullptr;
  eng::InputAction* shieldAction = nullptr;
  eng::InputAction* confirmAction = nullptr;

  void awake() override;
  void onEnable() override;

  // The action the flags choose, or none.
  eng::InputAction* chosen() const;
};
