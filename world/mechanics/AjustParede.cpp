/*
 * Shifts the player's transform directly along one axis, at most once per physics step; a non-zero
 * up wins over right.
 */
#include "world/mechanics/AjustParede.h"

#include "player/PlayerController.h"

ENG_REFLECT(AjustParede) {
  r.field("up", &AjustParede::up);
  r.field("right", &AjustParede::right);
}

void AjustParede::onTriggerStay2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag("Player") || nudgedAt_ == eng::Time::fixedTime) return;
  nudgedAt_ = eng::Time::fixedTime;
  PlayerController* pc = PlayerController::instance.get();
  // Without a controller instance the touching collider's own transform is moved instead.
  eng::Transform& t = pc ? pc->transform() : other.transform();
  if (up != 0) t.setPosition(t.position() + eng::Vec3{0, up, 0});
  else if (right != 0) t.setPosition(t.position() + eng::Vec3{right, 0, 0});
}
