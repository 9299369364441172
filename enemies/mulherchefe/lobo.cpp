/*
 * A trigger contact seizes the player: the effect and the hand are placed at the player's x, then
 * the routine pegou freezes and hides the player for the hold. letGo undoes this and is reached
 * either from the end of pegou or from onDisable, with holding_ telling whether there is anything
 * to undo. The player's references are taken once at start.
 */
#include "enemies/mulherchefe/lobo.h"

#include "core/_GameController.h"
#include "engine/render/sprite_renderer.h"
#include "player/PlayerController.h"

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr const char* kHandName = "mao";
// Where the effect and the hand appear above the arena's floor, and for how long.
constexpr float kEffectY = 18.78f;
constexpr float kHandY = 18.68f;
constexpr float kEffectLife = 3;
constexpr float kHandLife = 6;
constexpr double kHoldSeconds = 6;
}  // namespace

ENG_REFLECT(lobo) {
  r.field("fx", &lobo::fx);
  r.field("mao", &lobo::mao);
  r.field("filho", &lobo::filho);
  r.method("pegou", &lobo::pegou);
}

void lobo::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  // Stays null without a player or an animator; pegou and letGo then skip the animations but still
  // do the rest.
  anim = PlayerController ? PlayerController->playeranimation : nullptr;
  if (!PlayerController || !_GameController)
    eng::warnOnce("lobo.refs", "lobo: no player or game controller in the scene; the beast seizes nobody");
}

void lobo::onTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  if (!PlayerController || !_GameController) return;
  if (PlayerController->invencivelAtivo || _GameController->HpMin <= 0) return;

  const eng::Vec3 at = PlayerController->transform().position();
  const eng::Quat turn = transform().localRotation();
  if (fx) {
    if (eng::GameObject* e = eng::instantiate(fx, {at.x, kEffectY, at.z}, turn)) eng::destroy(e, kEffectLife);
  } else {
    eng::warnOnce("lobo.fx", "lobo: no seizing effect (fx)");
  }
  if (mao) {
    if (eng::GameObject* hand = eng::instantiate(mao, {at.x, kHandY, at.z}, turn)) {
      // Danomulher::destroimao finds the hand by exactly this name, so the copy must be renamed
      // for a hit to free the player.
      hand->name = kHandName;
      eng::destroy(hand, kHandLife);
    }
  } else {
    eng::warnOnce("lobo.mao", "lobo: no hand template (mao); the seized player is not pinned");
  }
  startRoutine("pegou");
}

eng::Routine lobo::pegou() {
  if (!PlayerController) co_return;
  ::PlayerController& p = *PlayerController;
  // Set before the player is touched, so that a disable at any point of the wait finds the flag
  // and restores the player.
  holding_ = true;
  p.stop = true;
  if (anim) anim->play("none");
  p.attEnd();
  p.dashEnd();
  if (p.sRender) p.sRender->setEnabled(false);
  // Stops motion left over from before the seize, since ending the dash and setting stop come
  // without a velocity change here.
  if (p.playerRb) p.playerRb->setVelocity({0, 0});
  if (filho) eng::destroy(filho.get());
  co_await eng::wait(kHoldSeconds);
  letGo();
}

// Going away in the middle of the hold would end "pegou" before its last step.
void lobo::onDisable() {
  if (holding_) letGo();
}

void lobo::letGo() {
  // Cleared first, even when the player is gone, so that a disable after a finished hold does not
  // release a second time.
  holding_ = false;
  if (!PlayerController) return;
  ::PlayerController& p = *PlayerController;
  if (p.sRender) p.sRender->setEnabled(true);
  if (anim) anim->play("idle");
  p.stop = false;
}
