/*
 * Takes one pickup along with the boomerang and gives it back. The message, the end of the flight
 * time and the disabling all lead to `release`, which acts once and restores the parent, colliders
 * and body so that the pickup can be collected again.
 */
#include "player/item_bumerangue.h"

#include "engine/physics/physics3d.h"
#include "platform/AchievementController.h"
#include "world/effects/Sine.h"

namespace {
constexpr double kFlightSeconds = 4.0;
constexpr const char* kCarriedTag = "coin";
}  // namespace

ENG_REFLECT(item_bumerangue) {
  r.field("itembm", &item_bumerangue::itembm);
  r.method("bumeranguelargaitem", &item_bumerangue::bumeranguelargaitem);
}

void item_bumerangue::start() { startRoutine(lifetime(), "lifetime"); }

void item_bumerangue::onTriggerEnter2D(eng::Collider2D& other) {
  eng::GameObject& pickup = other.gameObject();
  if (itembm || !pickup.compareTag(kCarriedTag) || pickup.isBeingDestroyed()) return;
  // Every part is looked at before anything changes: a pickup is taken whole or not at all.
  auto* body = pickup.getComponent<eng::Rigidbody2D>();
  auto* box = pickup.getComponent<eng::BoxCollider2D>();
  auto* box3d = pickup.getComponentInChildren<eng::BoxCollider>(true);
  if (!body || !box || !box3d) {
    eng::logWarning("item_bumerangue: '", pickup.name, "' has no ", !body ? "2D body" : !box ? "2D box collider" : "3D box collider",
                    "; the boomerang cannot carry it and ends");
    eng::destroy(&gameObject());
    return;
  }
  itembm = &pickup;
  body->setBodyType(eng::RigidbodyType2D::Kinematic);
  box->setEnabled(false);
  box3d->setEnabled(false);
  AchievementController::call(&AchievementController::obtemitemcombumerangue);
  eng::logDebug("tag coin colidiu com bumerangue");
  pickup.setParent(&gameObject());
  // Zeroed after the parenting, since the local position counts from the new parent; done before,
  // it would not put the pickup at the boomerang's centre.
  pickup.transform().setLocalPosition({0, 0, 0});
  if (auto* hover = pickup.getComponent<Sine>()) hover->setEnabled(false);
}

void item_bumerangue::bumeranguelargaitem() { release(); }

// Covers the ends that bypass `lifetime`: a pickup still parented here would be removed together
// with the boomerang.
void item_bumerangue::onDisable() { release(); }

void item_bumerangue::release() {
  eng::GameObject* carried = itembm.get();
  if (!carried || released_ || carried->isBeingDestroyed()) return;
  // Latched because `lifetime` releases and then destroys the boomerang, whose disabling calls in
  // here again.
  released_ = true;
  carried->setParent(nullptr);
  if (auto* box = carried->getComponent<eng::BoxCollider2D>()) box->setEnabled(true);
  if (auto* box3d = carried->getComponentInChildren<eng::BoxCollider>(true)) box3d->setEnabled(true);
  // Becomes Dynamic whatever it was before the take, as the earlier type is not kept.
  if (auto* body = carried->getComponent<eng::Rigidbody2D>()) body->setBodyType(eng::RigidbodyType2D::Dynamic);
  // With no parent left, the local rotation is the world rotation, so the pickup stands upright
  // however the boomerang had turned.
  carried->transform().setLocalRotation(eng::Quat::identity());
}

eng::Routine item_bumerangue::lifetime() {
  co_await eng::wait(kFlightSeconds);
  release();
  eng::destroy(&gameObject());
}
