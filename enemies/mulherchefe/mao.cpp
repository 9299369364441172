/*
 * Pins the player to the hand's x by rewriting the player's position every frame, so horizontal
 * movement is undone while vertical movement goes on; without a player it does nothing.
 */
#include "enemies/mulherchefe/mao.h"

#include "player/PlayerController.h"

ENG_REFLECT(mao) {}

void mao::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  if (!PlayerController) eng::warnOnce("mao.player", "mao: no player in the scene to hold");
}

void mao::update() {
  if (!PlayerController) return;
  eng::Transform& t = PlayerController->transform();
  const eng::Vec3 p = t.position();
  t.setPosition({transform().position().x, p.y, p.z});
}
