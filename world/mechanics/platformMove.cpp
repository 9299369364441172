#include "world/mechanics/platformMove.h"

#include "player/PlayerController.h"

ENG_REFLECT(platformMove) {}

void platformMove::start() { PlayerController = eng::rt().findObjectOfType<::PlayerController>(); }

void platformMove::onCollisionEnter2D(const eng::Collision2D& c) {
  if (!c.gameObject().compareTag("Player")) return;
  c.gameObject().setParent(&gameObject());
  rider_ = &c.gameObject();
}

void platformMove::onCollisionExit2D(const eng::Collision2D& c) {
  if (!c.gameObject().compareTag("Player")) return;
  release(c.gameObject());
}

// A platform switched off lets its rider go first, so the player is not hidden with it.
void platformMove::onDisable() {
  if (rider_) release(*rider_);
}

void platformMove::release(eng::GameObject& rider) {
  if (rider.parent() != &gameObject()) return;  // already taken by something else
  rider.setParent(nullptr);
  const eng::Vec3 s = rider.transform().localScale();
  rider.transform().setLocalScale({s.x < 0 ? -1.0f : 1.0f, 1, s.z});
  if (rider_.get() == &rider) rider_.reset();
}
