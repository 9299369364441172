/*
 * Moves the fireball by separate pushes on its body, with a ground probe in each physics step
 * deciding when the next is due; `loop` locks out a further bounce until the delayed "slow" clears
 * it, and `speed` carries the direction shared by all pushes.
 */
#include "enemies/projetil_espelha.h"

namespace {
constexpr float kLaunchLift = 100;   // upward force of the push at start
constexpr float kBounceLift = 185;   // upward force of a bounce
constexpr float kGroundRadius = 0.06f;
constexpr float kBounceRest = 1.0f;  // seconds before it may bounce again
constexpr float kMirroredSpeed = -50;
constexpr float kMirrorLift = 100;
}  // namespace

ENG_REFLECT(projetil_espelha) {
  using P = projetil_espelha;
  r.field("projetilRB", &P::projetilRB);
  r.field("ground", &P::ground);
  r.field("wathIsGround", &P::wathIsGround);
  r.field("projetilAnimation", &P::projetilAnimation);
  r.field("loop", &P::loop);
  r.field("speed", &P::speed);
  r.method("espelha", &P::espelha);
  r.method("slow", &P::slow);
}

void projetil_espelha::start() {
  if (projetilRB && transform().localScale().x > 0) projetilRB->addForce({speed, kLaunchLift});
}

void projetil_espelha::fixedUpdate() {
  ground = eng::Physics2D::overlapCircle(transform().position().xy(), kGroundRadius, wathIsGround) != nullptr;
  if (!ground || loop) return;
  loop = true;
  if (projetilRB) {
    // The fall is cancelled first, so that a bounce rises alike whatever the landing speed was.
    projetilRB->setVelocity({0, 0});
    projetilRB->addForce({speed, kBounceLift});
  }
  if (projetilAnimation) {
    projetilAnimation->play("boladefogo");
    projetilAnimation->play("fireball");  // the state that remains
  }
  invoke("slow", kBounceRest);
}

void projetil_espelha::espelha() {
  eng::logDebug("espelhou");
  eng::Vec3 s = transform().localScale();
  transform().setLocalScale({-s.x, s.y, s.z});
  // Stored as well as used below, because later bounces push with `speed`.
  speed = kMirroredSpeed;
  if (projetilRB) projetilRB->addForce({kMirroredSpeed, kMirrorLift});
}
