/*
 * Carries the player by moving the transform directly, and raises the player's esteira flag
 * meanwhile. carrying_ records that this conveyor raised the flag, so switching off an unused
 * conveyor leaves the flag alone.
 */
#include "world/mechanics/esteira.h"

#include "player/PlayerController.h"

ENG_REFLECT(esteira) { r.field("speedLocation", &esteira::speedLocation); }

void esteira::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) eng::logWarning("esteira on '", gameObject().name, "': no player controller");
}

void esteira::onTriggerStay2D(eng::Collider2D& other) {
  // A player in the air inside the trigger is not carried, but a flag already raised stays up
  // until the exit.
  if (!other.gameObject().compareTag("Player") || !PlayerController || !PlayerController->ground) return;
  PlayerController->esteira = true;
  carrying_ = true;
  if (carriedAt_ == eng::Time::fixedTime) return;
  carriedAt_ = eng::Time::fixedTime;
  eng::Transform& t = PlayerController->transform();
  // At speed 2 and a physics step of 0.02 s this adds 0.04 units.
  t.setPosition(t.position() + eng::Vec3{speedLocation * eng::Time::fixedDeltaTime, 0, 0});
}

void esteira::onTriggerExit2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("Player") || !PlayerController) return;
  PlayerController->esteira = false;
  carrying_ = false;
}

// No exit comes once the conveyor is off: the flag would block the grab for good.
void esteira::onDisable() {
  if (!carrying_) return;
  carrying_ = false;
  if (PlayerController) PlayerController->esteira = false;
}
