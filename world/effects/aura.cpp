/*
 * Builds trails out of short-lived sprite copies. Endless routines call makeAfterimage() at a
 * fixed interval, and each copy has its own removal booked, so the routines never have to delete
 * one; transshadown only refers to the latest. The routines are started by their registered names.
 * A missing reference skips the copying but keeps the loop running, so one assigned later is taken
 * up on the next pass.
 */
#include "world/effects/aura.h"

#include "player/PlayerController.h"

namespace {
constexpr double kTrailInterval = 0.05;   // seconds between afterimages
constexpr float kAfterimageLife = 0.2f;  // seconds an afterimage stays
}  // namespace

ENG_REFLECT(aura) {
  r.field("fxdualjump", &aura::fxdualjump);
  r.field("auramaterial", &aura::auramaterial);
  r.field("playerSprite", &aura::playerSprite);
  r.field("transshadown", &aura::transshadown);
  r.field("shadownColor", &aura::shadownColor);
  r.method("aura2", &aura::aura2);
}

ENG_REFLECT(auraJump) {
  r.field("PlayerController", &auraJump::PlayerController);
  r.field("fxdualjump", &auraJump::fxdualjump);
  r.field("auramaterial", &auraJump::auramaterial);
  r.field("playerSprite", &auraJump::playerSprite);
  r.field("transshadown", &auraJump::transshadown);
  r.field("shadownColor", &auraJump::shadownColor);
  r.method("aura2", &auraJump::aura2);
  r.method("aura", &auraJump::aura);
}

eng::Transform* makeAfterimage(const char* name, eng::Transform& at, const eng::render::SpriteRenderer& sprite,
                               eng::Color tint, const eng::render::Material& material) {
  eng::GameObject* go = eng::rt().createObject(name);
  go->transform().setPosition(at.position());
  // The scale comes from the root, not from the object itself: a sprite mirrored by a negative
  // scale on its root gives mirrored copies, while scaling set between root and object is not
  // carried over.
  go->transform().setLocalScale(at.gameObject().root()->transform().localScale());
  auto* copy = go->addComponent<eng::render::SpriteRenderer>();
  // Taken once, so the copy keeps the sprite of this moment while the original goes on animating.
  copy->sprite = sprite.sprite;
  copy->color = tint;
  copy->sortingLayerName = sprite.sortingLayerName;
  copy->sortingOrder = sprite.sortingOrder - 1;
  copy->material = material;
  // The removal is booked before the transform is returned, so callers may count on the object
  // only for that short life.
  eng::destroy(go, kAfterimageLife);
  return &go->transform();
}

// ---- aura ----

void aura::start() {
  if (!playerSprite) eng::logWarning("aura on '", gameObject().name, "' has no playerSprite: no trail");
  startRoutine("aura2");
}

eng::Routine aura::aura2() {
  for (;;) {
    if (playerSprite) transshadown = makeAfterimage("mobaura", transform(), *playerSprite, shadownColor, auramaterial);
    // The wait is what gives control back to the engine; without it the endless loop would never
    // yield.
    co_await eng::wait(kTrailInterval);
  }
}

// ---- auraJump ----

void auraJump::start() {
  if (!playerSprite) eng::logWarning("auraJump on '", gameObject().name, "' has no playerSprite: no trail");
  // Only the jump trail reads PlayerController; the dash trail in aura2() runs without it.
  if (!PlayerController) eng::logWarning("auraJump on '", gameObject().name, "' has no PlayerController: no jump trail");
  startRoutine("aura");
}

// The dash trail, while the player dashes.
eng::Routine auraJump::aura2() {
  // The loop has no exit of its own, so the trail lasts until the routine is stopped from outside.
  for (;;) {
    if (playerSprite) transshadown = makeAfterimage("DashShadown", transform(), *playerSprite, shadownColor, auramaterial);
    co_await eng::wait(kTrailInterval);
  }
}

// The jump trail: from a double jump (the double jump spent) to the landing that
// gives it back, with the double-jump effect shown meanwhile.
eng::Routine auraJump::aura() {
  for (;;) {
    if (PlayerController) {
      // True means that the double jump is still available, so the trail belongs to the false
      // branch. The flag is polled, so a change shows up to 0.05 s late, and a double jump spent
      // and regained between two passes leaves no trail.
      if (PlayerController->dualJump) {
        if (fxdualjump) fxdualjump->setActive(false);
      } else {
        if (fxdualjump) fxdualjump->setActive(true);
        if (playerSprite) transshadown = makeAfterimage("JumpShadown", transform(), *playerSprite, shadownColor, auramaterial);
      }
    }
    co_await eng::wait(kTrailInterval);
  }
}
