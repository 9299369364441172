/*
 * Splits the snail's drop into an immediate part, run by the trigger callback, and a delayed part
 * in vira, with teto as the latch that lets the pair run once.
 */
#include "enemies/caramujo.h"

#include "enemies/patrulha.h"
#include "engine/physics/physics.h"

namespace {
constexpr float kDropGravity = 1.3f;
constexpr float kTurnDelay = 0.2f;  // from the drop to upside down and patrolling
}  // namespace

ENG_REFLECT(caramujo) {
  r.field("obj", &caramujo::obj);
  r.field("teto", &caramujo::teto);
  r.field("animator", &caramujo::animator);
  r.field("animationName", &caramujo::animationName);
  r.field("patrulha", &caramujo::patrulha);
  r.method("vira", &caramujo::vira);
}

void caramujo::onTriggerEnter2D(eng::Collider2D& other) {
  if (!teto || !other.gameObject().compareTag("Player")) return;
  eng::logDebug("caramujo caiu");
  // Cleared before vira starts: a second contact within the 0.2 s would otherwise negate the y
  // scale twice and leave the snail upright.
  teto = false;
  if (!obj) warnMissing("obj (nothing drops)");
  else if (auto* body = obj->gameObject().getComponent<eng::Rigidbody2D>()) body->setGravityScale(kDropGravity);
  else warnMissing("2D body on obj (it does not fall)");
  if (animator) animator->play(animationName);
  startRoutine("vira");
}

eng::Routine caramujo::vira() {
  co_await eng::wait(kTurnDelay);
  // With no obj the turn is skipped, but the patrol below is still switched on.
  if (obj) {
    eng::Vec3 s = obj->localScale();
    s.y = -s.y;
    obj->setLocalScale(s);
  }
  if (patrulha) patrulha->setEnabled(true);
  else warnMissing("patrulha (it never patrols)");
}

void caramujo::warnMissing(const char* what) const {
  eng::warnOnce(eng::str("caramujo:", gameObject().serial(), ":", what),
                eng::str("snail '", gameObject().name, "': no ", what));
}
