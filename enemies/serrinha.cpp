/*
 * Keeps the saw rolling by rewriting its horizontal velocity from `speed` in each physics step;
 * the sign of `speed` is the direction, so start and the walls steer it merely by negating that
 * field.
 */
#include "enemies/serrinha.h"

#include "player/PlayerController.h"

namespace {
constexpr int kWallLayer = 10;
}  // namespace

ENG_REFLECT(serrinha) {
  r.field("speed", &serrinha::speed);
  r.field("fx", &serrinha::fx);
}

void serrinha::start() {
  rb = gameObject().getComponent<eng::Rigidbody2D>();
  if (rb) rb->setFreezeRotation(true);
  else warnMissing("2D body (it does not roll)");
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) warnMissing("player (it keeps its first direction)");
  else if (PlayerController->transform().position().x > transform().position().x) speed = -speed;
}

void serrinha::fixedUpdate() {
  // Reopens the single reversal that collisions reported before the next call may use.
  reversedThisStep_ = false;
  if (rb) rb->setVelocityX(speed);
}

void serrinha::onCollisionEnter2D(const eng::Collision2D& c) {
  if (c.gameObject().layer() != kWallLayer || reversedThisStep_) return;
  reversedThisStep_ = true;
  // Read before the reversal: hit at speed 1, the saw leaves at -1 with fx[0] shown and fx[1]
  // hidden.
  const bool towardsPlusX = speed > 0;
  speed = -speed;
  if (fx.size() < 2 || !fx[0] || !fx[1]) return warnMissing("two effects in fx (none is swapped)");
  fx[0]->setActive(towardsPlusX);
  fx[1]->setActive(!towardsPlusX);
}

void serrinha::warnMissing(const char* what) const {
  eng::warnOnce(eng::str("serrinha:", gameObject().serial(), ":", what),
                eng::str("saw '", gameObject().name, "': no ", what));
}
