/*
 * Filters trigger contacts down to hits that may hurt the player, then packs the hitbox's settings
 * into a Blow and hands it to playerHurt::recebedano, which does the hurting. The grace is
 * refilled on each enabling and drained in update, while spent_, once set, stays set.
 */
#include "enemies/DanoSimples.h"

#include "core/_GameController.h"
#include "engine/physics/physics.h"
#include "player/PlayerController.h"
#include "world/camera/CameraShake.h"

namespace {
// The grace starts at 0.005 and falls by a tenth of the game time: 0.05 s.
constexpr float kSpawnGrace = 0.005f;
constexpr float kGraceRate = 0.1f;
constexpr const char* kPlayerTag = "Player";
}  // namespace

ENG_REFLECT(DanoSimples) {
  r.field("dano", &DanoSimples::dano);
  r.field("destroi", &DanoSimples::destroi);
  r.field("QuemSou", &DanoSimples::QuemSou);
  r.field("derruba", &DanoSimples::derruba);
  r.field("fx", &DanoSimples::fx);
  r.field("delay", &DanoSimples::delay);
  r.method("recebedano", &DanoSimples::recebedano);
}

void DanoSimples::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  CameraShake = _GameController ? _GameController->gameObject().getComponent<::CameraShake>() : nullptr;
  if (!_GameController)
    eng::warnOnce("DanoSimples.gc", "DanoSimples: no game controller in the scene; hitboxes hurt nobody");
}

void DanoSimples::onEnable() { delay = kSpawnGrace; }

void DanoSimples::update() {
  // With frames of 0.02 s each takes 0.002: 0.005, 0.003, 0.001, then -0.001, so the third frame
  // ends the grace.
  if (delay > 0) delay -= kGraceRate * eng::Time::deltaTime;
}

// The first step of a contact counts as much as every later one.
void DanoSimples::onTriggerEnter2D(eng::Collider2D& other) { contact(other); }
void DanoSimples::onTriggerStay2D(eng::Collider2D& other) { contact(other); }

void DanoSimples::contact(eng::Collider2D& other) {
  if (!enabled() || spent_ || delay > 0) return;
  if (!_GameController || _GameController->CurrentState != GameState::GAMEPLAY) return;
  if (!other.gameObject().compareTag(kPlayerTag)) return;
  if (_GameController->HpMin <= 0) return;
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  if (!PlayerController || PlayerController->invencivelAtivo) return;
  recebedano();
  eng::logDebug("colidiu com ", gameObject().name);
}

void DanoSimples::recebedano() {
  // recebedano can also be called by name, and then contact's checks have not run; only the two
  // references are tested here.
  if (!PlayerController || !_GameController) {
    eng::warnOnce("DanoSimples.recebedano", "DanoSimples: no player or game controller to hurt");
    return;
  }
  playerHurt::Blow blow;
  blow.hitbox = &gameObject();
  blow.dano = dano;
  blow.derruba = derruba;
  blow.destroi = destroi;
  blow.fx = fx;
  blow.shake = CameraShake.get();
  blow.random = randomRange;
  // Set before the blow is dealt: the object lasts until the end of the frame, and further
  // contacts until then must not hurt again.
  if (destroi) spent_ = true;
  playerHurt::recebedano(*PlayerController, *_GameController, blow);
}
