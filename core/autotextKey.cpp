/*
 * Shows the key bound to one input action in up to two labels whenever the component is enabled.
 * Waking loads the action asset and stores a pointer for each action; enabling picks one through
 * the flags, reads its first binding and passes each label on to joybutton::check. Waking has to
 * come first, since enabling gives up on a null action.
 */
#include "core/autotextKey.h"

#include "core/joybutton.h"

namespace {
constexpr const char* kActionsAsset = "InputController";
}

ENG_REFLECT(autotextKey) {
  using A = autotextKey;
  r.field("text", &A::text);
  r.field("text3d", &A::text3d);
  r.field("iconJoy", &A::iconJoy);
  r.field("checkJoystickIcon", &A::checkJoystickIcon);
  r.field("jump", &A::jump);
  r.field("attack", &A::attack);
  r.field("movment", &A::movment);
  r.field("agarrao", &A::agarrao);
  r.field("back", &A::back);
  r.field("atributos", &A::atributos);
  r.field("shield", &A::shield);
  r.field("confirm", &A::confirm);
}

void autotextKey::awake() {
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  // A missing asset or action gives a warning and a null pointer, which onEnable accepts. An
  // action that is found is enabled right away.
  auto find = [this](const char* name) -> eng::InputAction* {
    eng::InputAction* a = inputActions ? inputActions->findAction(name) : nullptr;
    if (a) a->enable();
    else eng::warnOnce(eng::str("autotextKey.action:", name), eng::str("autotextKey: no action \"", name, "\""));
    return a;
  };
  jumpAction = find("pular");
  attackAction = find("atacar");
  movmentAction = find("movimento");
  agarraoAction = find("agarrao");
  backAction = find("back");
  atributosAction = find("atributos");
  shieldAction = find("repair");
  confirmAction = find("confirm");
}

// The order of the tests decides: with jump and shield both set, jumpAction is returned, even if
// it is null.
eng::InputAction* autotextKey::chosen() const {
  if (jump) return jumpAction;
  if (attack) return attackAction;
  if (movment) return movmentAction;
  if (agarrao) return agarraoAction;
  if (back) return backAction;
  if (atributos) return atributosAction;
  if (shield) return shieldAction;
  if (confirm) return confirmAction;
  return nullptr;
}

void autotextKey::onEnable() {
  if (!jump && !attack && !movment && !agarrao && !back && !atributos && !shield && !confirm) return;
  eng::InputAction* action = chosen();
  // Binding 0 is read next, so the list must not be empty.
  if (!action || action->bindings().empty()) return;
  const std::string key = action->bindingDisplayString(0, true);
  if (text) {
    text->text = key;
    joybutton::check(iconJoy.get(), action, text.get(), nullptr);
  }
  if (text3d) {
    text3d->text = key;
    joybutton::check(iconJoy.get(), action, nullptr, text3d.get());
  }
}
