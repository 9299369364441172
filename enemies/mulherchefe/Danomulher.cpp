/*
 * Trigger contacts, on entry and while they last, pass through one gate, contact, which lets
 * through only a living player who can be hurt during play. It raises the player's invencivelAtivo
 * flag and calls recebedano, which packs the component's settings into a blow for playerHurt. Last
 * comes destroimao, a timed routine that removes the beast's hand by its object name.
 */
#include "enemies/mulherchefe/Danomulher.h"

#include "core/_GameController.h"
#include "player/PlayerController.h"
#include "world/camera/CameraShake.h"

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr const char* kHand = "mao";
constexpr int kHandRemovals = 3;          // after the first one, at once
constexpr double kHandRemovalGap = 0.3;   // seconds between them
}  // namespace

ENG_REFLECT(Danomulher) {
  r.field("dano", &Danomulher::dano);
  r.field("destroi", &Danomulher::destroi);
  r.field("derruba", &Danomulher::derruba);
  r.method("recebedano", &Danomulher::recebedano);
  r.method("destroimao", &Danomulher::destroimao);
}

void Danomulher::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!_GameController) _GameController = ::_GameController::instance;
  CameraShake = _GameController ? _GameController->gameObject().getComponent<::CameraShake>() : nullptr;
  if (!_GameController)
    eng::warnOnce("Danomulher.gc", "Danomulher: no game controller in the scene; the arena's blows hurt nobody");
}

void Danomulher::onTriggerEnter2D(eng::Collider2D& other) { contact(other); }
void Danomulher::onTriggerStay2D(eng::Collider2D& other) { contact(other); }

void Danomulher::contact(eng::Collider2D& other) {
  if (!enabled() || spent_) return;
  if (!_GameController || _GameController->CurrentState != GameState::GAMEPLAY) return;
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  if (_GameController->HpMin <= 0) return;
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  if (!PlayerController || PlayerController->invencivelAtivo) return;
  PlayerController->stop = false;
  // Raised before the hurt, so a second collider of this kind touching in the same step is turned
  // away by the test above.
  PlayerController->invencivelAtivo = true;
  recebedano();
  eng::logDebug("colidiu com ", gameObject().name);
}

// Reflected by name, so it can run without contact's gate: it checks its two references again, but
// not life or invencivelAtivo.
void Danomulher::recebedano() {
  if (!PlayerController || !_GameController) {
    eng::warnOnce("Danomulher.recebedano", "Danomulher: no player or game controller to hurt");
    return;
  }
  playerHurt::Blow blow;
  blow.hitbox = &gameObject();
  blow.dano = dano;
  blow.derruba = derruba;
  blow.destroi = destroi;
  blow.shake = CameraShake.get();
  blow.cancelDash = false;
  blow.heedInvensivel = false;
  blow.rumble = false;
  blow.frontPlaneCoins = false;
  blow.random = randomRange;
  // Later stay contacts are dropped by contact once this is set. Without destroi it stays false
  // and the same collider can hurt again.
  if (destroi) spent_ = true;
  playerHurt::recebedano(*PlayerController, *_GameController, blow);
  startRoutine("destroimao");
}

eng::Routine Danomulher::destroimao() {
  if (eng::GameObject* hand = eng::rt().find(kHand)) eng::destroy(hand);
  // Each pass looks the hand up afresh, so one that appears after the first removal goes too;
  // finding none is fine.
  for (int i = 0; i < kHandRemovals; ++i) {
    co_await eng::wait(kHandRemovalGap);
    if (eng::GameObject* hand = eng::rt().find(kHand)) eng::destroy(hand);
  }
}
