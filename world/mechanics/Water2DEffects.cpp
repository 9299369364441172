/*
 * Entering changes the player's body and run speed and records this water in g_holder, which all
 * waters share; an exit undoes the change through letGo and then throws the player up. A surface
 * with pula set skips the entry and throws from the stay callback instead. Each trigger handler
 * calls ignored first, because the helpers use the player and its body without checking them
 * again.
 */
#include "world/mechanics/Water2DEffects.h"

#include "core/AudioController.h"
#include "player/PlayerController.h"

namespace {
constexpr const char* kShieldCollider = "escudo_frente";
constexpr int kSplashSound = 3;          // SoundFX entry
constexpr float kInWaterGravity = 0.3f;  // also marks the player as in water
constexpr float kOutGravity = 1.5f;
constexpr float kWaterDrag = 0.8f;       // taken off the run speed
constexpr float kSinkSpeed = -2.0f;
constexpr float kThrowOutForce = 350.0f;
constexpr float kEnterSplashBelow = 0.1f;
constexpr float kLeaveSplashBelow = 0.3f;
constexpr float kSplashLife = 1.0f;

// The water that took the player in, until anything leaves a deep water; none once
// that water is removed.
eng::Ref<Water2DEffects> g_holder;
}  // namespace

ENG_REFLECT(Water2DEffects) {
  r.field("aguaenter", &Water2DEffects::aguaenter);
  r.field("bolhas", &Water2DEffects::bolhas);
  r.field("pula", &Water2DEffects::pula);
}

void Water2DEffects::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  AudioController = eng::rt().findObjectOfType<::AudioController>();
  if (!PlayerController) eng::logWarning("Water2DEffects on '", gameObject().name, "': no player controller");
}

bool Water2DEffects::ignored(eng::Collider2D& other) const {
  return other.gameObject().name == kShieldCollider || !PlayerController || !PlayerController->playerRb;
}

void Water2DEffects::sound() {
  if (AudioController) ::AudioController::playEffect(AudioController->sFX, AudioController->soundFX(kSplashSound));
}

// Places the effect at the player's x and y, lowered by `below`, but at the other collider's z: a
// player at y 5 with 0.3 below splashes at y 4.7. With `timed` false no removal is scheduled here.
void Water2DEffects::splash(eng::Collider2D& other, float below, bool timed) {
  if (!aguaenter) return;
  const eng::Vec3 p = PlayerController->transform().position();
  const eng::Vec3 at{p.x, p.y - below, other.transform().position().z};
  eng::GameObject* fx = eng::instantiate(aguaenter, at, transform().rotation());
  if (fx && timed) eng::destroy(fx, kSplashLife);
}

void Water2DEffects::throwOut() {
  eng::Rigidbody2D* rb = PlayerController->playerRb.get();
  // Clearing the velocity first makes the throw equally strong whether the player was sinking or
  // rising.
  rb->setVelocity({0, 0});
  rb->addForce({0, kThrowOutForce});
  if (PlayerController->playeranimation) PlayerController->playeranimation->play("Jump_up");
}

void Water2DEffects::onTriggerEnter2D(eng::Collider2D& other) {
  if (ignored(other) || pula) return;
  eng::Rigidbody2D* rb = PlayerController->playerRb.get();
  // The gravity scale set further down marks the player as already in, so a second collider
  // entering does not reset the velocity or splash again.
  if (rb->gravityScale() == kInWaterGravity) return;
  eng::logDebug("agua OnTriggerEnter2D");
  // Has to read the fall speed before the next line overwrites it; a player who is not falling
  // enters silently.
  if (rb->velocity().y < 0) sound();
  rb->setVelocity({0, kSinkSpeed});
  if (bolhas) bolhas->setActive(true);
  PlayerController->speedAgua = kWaterDrag;
  rb->setGravityScale(kInWaterGravity);
  g_holder = this;
  splash(other, kEnterSplashBelow, true);
}

void Water2DEffects::onTriggerExit2D(eng::Collider2D& other) {
  if (ignored(other)) return;
  eng::logDebug("agua OnTriggerExit2D");
  sound();
  letGo();
  throwOut();
  splash(other, kLeaveSplashBelow, true);
}

// Whatever leaves, the player's water state goes.
void Water2DEffects::letGo() {
  g_holder.reset();
  if (bolhas) bolhas->setActive(false);
  PlayerController->speedAgua = 0;
  PlayerController->playerRb->setGravityScale(kOutGravity);
}

// No exit comes once the water is off: the player would stay slow and light.
void Water2DEffects::onDisable() {
  // A water that did not take the player in must not end the swim when it is switched off.
  if (g_holder.get() != this) return;
  // Cleared here too, since letGo does not run when the player or its body is gone.
  g_holder.reset();
  if (PlayerController && PlayerController->playerRb) letGo();
}

void Water2DEffects::onTriggerStay2D(eng::Collider2D& other) {
  // Stay repeats during contact, so the throw repeats as well; an attacking player is left alone
  // until the attack ends.
  if (ignored(other) || !pula || PlayerController->attacking) return;
  eng::logDebug("agua OnTriggerStay2D");
  sound();
  throwOut();
  // The throwing surface's splash template removes itself.
  splash(other, kLeaveSplashBelow, false);
}
