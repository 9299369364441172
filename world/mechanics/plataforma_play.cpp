/*
 * While the player touches the platform, each collision callback checks for a grounded player
 * without vertical speed and then plays Animationplay. The idle test is the one latch: an animator
 * that returns to AnimationIdle can be started again.
 */
#include "world/mechanics/plataforma_play.h"

#include "player/PlayerController.h"

ENG_REFLECT(plataforma_play) {
  r.field("Animator", &plataforma_play::Animator);
  r.field("AnimationIdle", &plataforma_play::AnimationIdle);
  r.field("Animationplay", &plataforma_play::Animationplay);
  r.field("colisao", &plataforma_play::colisao);
}

void plataforma_play::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) eng::logWarning("plataforma_play on '", gameObject().name, "': no player controller");
  if (!Animator) eng::logWarning("plataforma_play on '", gameObject().name, "': no Animator");
}

void plataforma_play::onCollisionStay2D(const eng::Collision2D& c) {
  if (!c.gameObject().compareTag("Player") || !PlayerController || !PlayerController->playerRb || !Animator) return;
  // Just the vertical speed counts, so a player running along the platform starts it too.
  if (!PlayerController->ground || PlayerController->playerRb->velocity().y != 0) return;
  if (Animator->isCurrentState(AnimationIdle)) {
    eng::logDebug("ativou");
    Animator->play(Animationplay);
  }
}
