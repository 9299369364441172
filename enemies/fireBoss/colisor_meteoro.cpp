/*
 * Turns a fall onto the arena floor into dust and an explosion, then removes what fell unless it
 * belongs to the boss. Both effects come from enemyFx::spawn, which skips a missing template, so
 * one can be absent without losing the other.
 */
#include "enemies/fireBoss/colisor_meteoro.h"

#include "enemies/enemyFx.h"
#include "enemies/fireBoss/fireBoss.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"

namespace {
constexpr int kFallingLayer = 22;
constexpr const char* kDiveState = "down_bossFire";
constexpr float kDustLife = 2;
// Any negative life makes spawn schedule no removal.
constexpr float kKept = -1;  // the explosion template removes itself
}  // namespace

ENG_REFLECT(colisor_meteoro) {
  r.field("fxGround", &colisor_meteoro::fxGround);
  r.field("explosao", &colisor_meteoro::explosao);
}

void colisor_meteoro::onTriggerEnter2D(eng::Collider2D& other) {
  eng::GameObject& go = other.gameObject();
  const auto* anim = go.getComponent<eng::Animator>();
  // The layer alone is enough, so an object on it needs no animator. The animator is tested for
  // null before its state is asked.
  if (go.layer() != kFallingLayer && !(anim && anim->isCurrentState(kDiveState))) return;
  eng::logDebug(gameObject().name, " colidiu com chao");
  const eng::Vec3 here = transform().position();
  // With the object at (7, 5, 0) and the trigger at (0, -2, 1), the effects appear at (7, -2, 1),
  // level with the floor.
  const eng::Vec3 at{go.transform().position().x, here.y, here.z};
  const eng::Quat rotation = eng::Quat::identity();
  enemyFx::spawn(fxGround, at, rotation, kDustLife, gameObject(), "fxGround");
  enemyFx::spawn(explosao, at, rotation, kKept, gameObject(), "explosao");
  // The search goes up through the parents, so a collider on a child of the boss is spared as
  // well. It comes after the effects, so a dive still shows them.
  if (go.getComponentInParent<fireBoss>()) return;  // the diving boss stays
  eng::destroy(&go);
}
