#pragma once
// Drives the interface from input actions: the move action navigates the current
// selection one push at a time (repeating while held, in real time, so menus work
// while the game is paused), and the submit action submits it.
#include <string>

#include "engine/behaviour/behaviour.h"

namespace eng {
class InputAction;
}

namespace eng::ui {

class InputModule : public Behaviour {
  ENG_TYPE(InputModule)
  std::string actionsAsset = "InputController";
  std::string moveAction = "movimento";
  std::string submitAction = "confirm";
  // A component of the move vector beyond this counts as a push in its direction.
  float moveDeadzone = 0.6f;
  float repeatDelay = 0.5f;
  float repeatRate = 0.1f;

  void start() override;
  void update() override;

 private:
  void move(Vec2 v);
  bool held_ = false;
  Vec2 heldVector_{};
  double nextRepeat_ = 0;
};

}  // namespace eng::ui
