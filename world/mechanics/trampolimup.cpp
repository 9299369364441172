/*
 * A touch during GAMEPLAY spends the pad: its parts are destroyed, the player is launched, and the
 * pad's own object goes last. Without a player controller the pad is still removed, with no
 * launch.
 */
#include "world/mechanics/trampolimup.h"

#include "core/_GameController.h"
#include "player/PlayerController.h"

namespace {
constexpr float kBounceForce = 500.0f;
}

ENG_REFLECT(trampolimup) {
  r.field("trampolincollider", &trampolimup::trampolincollider);
  r.field("trampolineffect", &trampolimup::trampolineffect);
  r.field("colisor", &trampolimup::colisor);
}

void trampolimup::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!PlayerController) eng::logWarning("trampolimup on '", gameObject().name, "': no player controller");
}

void trampolimup::onTriggerEnter2D(eng::Collider2D& other) {
  if (used_ || !other.gameObject().compareTag("Player")) return;
  // Tested before used_ is set, so a touch in another game state does not spend the pad.
  if (!_GameController || _GameController->CurrentState != GameState::GAMEPLAY) return;
  used_ = true;
  if (trampolincollider) eng::destroy(trampolincollider.get());
  if (trampolineffect) eng::destroy(trampolineffect.get());
  if (colisor) eng::destroy(colisor.get());
  if (PlayerController && PlayerController->playerRb) {
    // Cancels the fall first, so the bounce does not depend on the drop height; horizontal speed
    // is kept.
    PlayerController->playerRb->setVelocityY(0);
    PlayerController->playerRb->addForce({0, kBounceForce});
  }
  eng::destroy(&gameObject());
}
