/*
 * Moves its object onto the player in jumps, from one routine begun in start(); between jumps the
 * object stays where it was put.
 */
#include "world/effects/position.h"

#include "player/PlayerController.h"

namespace {
constexpr double kFollowInterval = 2.0;  // seconds between jumps to the player
}  // namespace

ENG_REFLECT(position) {
  r.field("PlayerController", &position::PlayerController);
  r.method("segue", &position::segue);
}

void position::start() {
  if (!PlayerController) eng::logWarning("position on '", gameObject().name, "' has no PlayerController to follow");
  startRoutine("segue");
}

eng::Routine position::segue() {
  for (;;) {
    // While the root is off the loop keeps waiting, so following resumes without a restart.
    if (PlayerController && PlayerController->gameObject().root()->activeSelf())
      transform().setPosition(PlayerController->transform().position());
    co_await eng::wait(kFollowInterval);
  }
}
