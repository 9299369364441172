/*
 * Turns a move action and a submit action into steps of the interface's selection. start()
 * subscribes to both; a performed move steps once right away and records the push in held_ and
 * heldVector_, and update() repeats that step on the real-time clock until the action is cancelled
 * or a reading falls inside the dead zone.
 */
#include "engine/ui/input_module.h"

#include <cmath>

#include "engine/behaviour/reflect.h"
#include "engine/input/input_actions.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"

namespace eng::ui {

ENG_REFLECT_NAMED(InputModule, "InputModule") {
  r.field("actionsAsset", &InputModule::actionsAsset);
  r.field("moveAction", &InputModule::moveAction);
  r.field("submitAction", &InputModule::submitAction);
  r.field("moveDeadzone", &InputModule::moveDeadzone);
  r.field("repeatDelay", &InputModule::repeatDelay);
  r.field("repeatRate", &InputModule::repeatRate);
}

void InputModule::start() {
  auto asset = InputActionAsset::load(actionsAsset);
  if (!asset) return;
  if (InputAction* m = asset->findAction(moveAction)) {
    m->enable();
    m->onPerformed(this, [this](const InputCallbackContext& c) { move(c.readValueVec2()); });
    m->onCancelled(this, [this](const InputCallbackContext&) { held_ = false; });
  }
  if (InputAction* s = asset->findAction(submitAction)) {
    s->enable();
    s->onPerformed(this, [](const InputCallbackContext&) { submit(); });
  }
}

void InputModule::move(Vec2 v) {
  const bool horizontal = std::fabs(v.x) >= std::fabs(v.y);
  const float a = horizontal ? v.x : v.y;
  if (std::fabs(a) < moveDeadzone) {
    held_ = false;
    return;
  }
  // Same axis and same sign as the held push. A stick going from (0.8, 0.1) to (0.9, 0.2) stays
  // Right and makes no second step; going on to (0.1, -0.9) changes the axis and steps Down at
  // once.
  const bool sameDirection = held_ && (std::fabs(heldVector_.x) >= std::fabs(heldVector_.y)) == horizontal &&
                             ((horizontal ? heldVector_.x : heldVector_.y) > 0) == (a > 0);
  heldVector_ = v;
  if (sameDirection) return;  // the repeat in update() takes it from here
  held_ = true;
  nextRepeat_ = Time::realtimeAsDouble + repeatDelay;
  navigate(horizontal ? (a > 0 ? MoveDirection::Right : MoveDirection::Left)
                      : (a > 0 ? MoveDirection::Up : MoveDirection::Down));
}

void InputModule::update() {
  if (!held_ || Time::realtimeAsDouble < nextRepeat_) return;
  // Counted from now, not from the missed time, so a long frame gives one step and not a burst.
  nextRepeat_ = Time::realtimeAsDouble + repeatRate;
  const bool horizontal = std::fabs(heldVector_.x) >= std::fabs(heldVector_.y);
  const float a = horizontal ? heldVector_.x : heldVector_.y;
  navigate(horizontal ? (a > 0 ? MoveDirection::Right : MoveDirection::Left)
                      : (a > 0 ? MoveDirection::Up : MoveDirection::Down));
}

}  // namespace eng::ui
