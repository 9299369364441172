/*
 * A collision with the player starts a routine that plays the sound and the balloon's animation,
 * then bounces the player in two steps around a short wait. The sound and animation do not depend
 * on the player controller; the bounce does.
 */
#include "world/mechanics/balao.h"

#include "core/AudioController.h"
#include "player/PlayerController.h"

namespace {
constexpr int kBounceSound = 17;  // SoundFX entry
constexpr float kSettle = 0.01f;
constexpr float kBounceForce = 420.0f;
}  // namespace

ENG_REFLECT(balao) {
  r.field("balaoAnimation", &balao::balaoAnimation);
  r.method("pula", &balao::pula);
}

void balao::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  if (!PlayerController) eng::logWarning("balao on '", gameObject().name, "': no player controller");
}

void balao::onCollisionEnter2D(const eng::Collision2D& c) {
  if (!c.gameObject().compareTag("Player")) return;
  eng::logDebug("balao");
  startRoutine("pula");
}

eng::Routine balao::pula() {
  if (AudioController && AudioController->sFX) {
    eng::audio::AudioSource* s = AudioController->sFX.get();
    ::AudioController::playEffect(s, AudioController->soundFX(kBounceSound), s->volume());
  }
  eng::logDebug("balao2");
  if (balaoAnimation) balaoAnimation->play("balaoUp");
  if (!PlayerController || !PlayerController->playerRb) co_return;
  PlayerController->playerRb->setVelocityY(0);
  co_await eng::wait(kSettle);
  // Checked again because the player or its body may have gone during the wait.
  if (!PlayerController || !PlayerController->playerRb) co_return;
  eng::Rigidbody2D* rb = PlayerController->playerRb.get();
  // Removes vertical speed picked up during the wait, so the force starts from zero.
  rb->setVelocityY(0);
  // The current run speed doubles as the sideways force: at x speed 3 the push is (3, 420).
  rb->addForce({rb->velocity().x, kBounceForce});
  if (PlayerController->playeranimation) PlayerController->playeranimation->play("Jump_up");
}
