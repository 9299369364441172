/*
 * Drives a bat through two flags that the physics step reads: one for forward flight, set by the
 * trigger and kept, and one for the swoop, held only while its routine waits. The trigger, the
 * swoop's end and the disable hook all rescale the same `speed`, so each scaling must happen
 * exactly once per swoop. Movement, mirroring and the side test use the parent object where there
 * is one.
 */
#include "enemies/bat.h"

#include "player/PlayerController.h"

namespace {
constexpr float kTriggerSlowdown = 1.8f;  // speed divided by it at the trigger
constexpr float kAfterSwoop = 2.0f;       // and multiplied by it after the swoop
constexpr float kSwoopFactor = 2.5f;      // the swoop's speed against the forward one
const eng::Vec3 kRight{1, 0, 0};
const eng::Vec3 kLeft{-1, 0, 0};
}  // namespace

ENG_REFLECT(bat) {
  r.field("batanimation", &bat::batanimation);
  r.field("PlayerController", &bat::PlayerController);
  r.field("seguefrente", &bat::seguefrente);
  r.field("seguebaixo", &bat::seguebaixo);
  r.field("userDirection", &bat::userDirection);
  r.field("userDirectiondown", &bat::userDirectiondown);
  r.field("speed", &bat::speed);
  r.field("timeDown", &bat::timeDown);
  r.field("objetoPai", &bat::objetoPai);
  r.field("rayPivo", &bat::rayPivo);
  r.field("layerGround", &bat::layerGround);
  r.field("RayH", &bat::RayH);
  r.method("mirror", &bat::mirror);
  r.method("baixo", &bat::baixo);
}

void bat::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!objetoPai) warnMissing("objetoPai (it neither moves nor turns)");
  if (!rayPivo) warnMissing("rayPivo (it never sees a wall)");
}

void bat::onTriggerEnter2D(eng::Collider2D& other) {
  // The forward flag is not cleared here, so `speed` is divided only once; scene data that sets it
  // makes the bat fly from the start and ignore the trigger.
  if (seguefrente || !other.gameObject().compareTag("Player")) return;
  seguefrente = true;
  speed /= kTriggerSlowdown;
  startRoutine("baixo");
  if (batanimation) batanimation->setTrigger("voa");
  if (!PlayerController) return warnMissing("the player (it keeps its heading)");
  // The parent is what moves, so its x decides the side when it is linked.
  const float mine = objetoPai ? objetoPai->position().x : transform().position().x;
  if (PlayerController->transform().position().x > mine) {
    userDirection = kRight;
    mirror();
  } else {
    userDirection = kLeft;
  }
}

// With speed 1.8 at the trigger, the swoop runs at 1.0 and the flight after it at 2.0.
eng::Routine bat::baixo() {
  seguebaixo = true;
  co_await eng::wait(timeDown);
  seguebaixo = false;
  speed *= kAfterSwoop;
}

void bat::onDisable() {
  // The flag is set only while the routine is waiting, so the speed is doubled either here or
  // there, not twice.
  if (!seguebaixo) return;
  seguebaixo = false;
  speed *= kAfterSwoop;
}

void bat::fixedUpdate() {
  if (rayPivo && eng::Physics2D::raycast(rayPivo->position().xy(), kRight.xy(), RayH, layerGround)) {
    eng::logDebug("morcego colisou com gorund");
    if (userDirection == kRight) {
      userDirection = kLeft;
      eng::logDebug("a");
    } else {
      userDirection = kRight;
      eng::logDebug("b");
    }
    mirror();
  }
  // Without a parent the heading still turns at walls, but nothing moves.
  if (!objetoPai) return;
  const float dt = eng::Time::fixedDeltaTime;
  if (seguefrente) objetoPai->translate(userDirection * (speed * dt));
  // Added to the forward move in the same step, so the swoop is a diagonal.
  if (seguebaixo) objetoPai->translate(userDirectiondown * (speed * kSwoopFactor * dt));
}

void bat::mirror() {
  eng::logDebug("ola");
  if (!objetoPai) return;
  eng::Vec3 s = objetoPai->localScale();
  s.x = -s.x;
  objetoPai->setLocalScale(s);
}

void bat::warnMissing(const char* what) const {
  eng::warnOnce(eng::str("bat:", gameObject().serial(), ":", what),
                eng::str("bat '", gameObject().name, "': no ", what));
}
