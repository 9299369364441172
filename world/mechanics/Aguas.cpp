/*
 * Entering and leaving set and clear estaNaAgua and drop a splash; fixedUpdate reads that flag
 * and, while the player moves along the ground, starts the walking-splash routine. RemoveLoop
 * links the two: it is set before the routine starts and cleared after its wait, so one walking
 * splash is pending at a time.
 */
#include "world/mechanics/Aguas.h"

#include "player/PlayerController.h"

namespace {
constexpr float kSplashLife = 1.0f;
constexpr float kWalkingSplashEvery = 0.25f;

bool wades(const eng::GameObject& go) { return go.compareTag("Player") || go.compareTag("inimigo"); }
}  // namespace

ENG_REFLECT(Aguas) {
  r.field("fxSplash", &Aguas::fxSplash);
  r.field("fxSplashAndando", &Aguas::fxSplashAndando);
  r.field("fxSplashOut", &Aguas::fxSplashOut);
  r.field("estaNaAgua", &Aguas::estaNaAgua);
  r.field("RemoveLoop", &Aguas::RemoveLoop);
  r.method("splashAndando", &Aguas::splashAndando);
}

// Takes x and z from the wader but y from the water's own transform: a wader at (4, 1.7, 0) in
// water at y 1 splashes at (4, 1, 0). An empty prefab gives no splash.
void Aguas::splashAt(const eng::Ref<eng::Prefab>& fx, eng::Vec3 where) {
  if (!fx) return;
  const eng::Vec3 at{where.x, transform().position().y, where.z};
  if (eng::GameObject* go = eng::instantiate(fx, at, eng::Quat{})) eng::destroy(go, kSplashLife);
}

void Aguas::fixedUpdate() {
  PlayerController* pc = PlayerController::instance.get();
  if (!pc || !pc->playerRb || !pc->gameObject().root()->activeInHierarchy()) return;
  if (pc->playerRb->velocity().x != 0 && pc->ground && estaNaAgua && !RemoveLoop) {
    RemoveLoop = true;
    startRoutine("splashAndando");
  }
}

eng::Routine Aguas::splashAndando() {
  if (PlayerController* pc = PlayerController::instance.get()) splashAt(fxSplashAndando, pc->transform().position());
  co_await eng::wait(kWalkingSplashEvery);
  RemoveLoop = false;
}

void Aguas::onDisable() {
  // A wait cut short would leave RemoveLoop set and stop the walking splashes for good.
  if (routineCount("splashAndando") > 0) {
    stopRoutine("splashAndando");
    RemoveLoop = false;
  }
  // When just this component is switched off the object stays active, and the flag is kept.
  if (!gameObject().activeInHierarchy()) estaNaAgua = false;
}

void Aguas::onTriggerEnter2D(eng::Collider2D& other) {
  if (!wades(other.gameObject())) return;
  estaNaAgua = true;
  splashAt(fxSplash, other.transform().position());
}

void Aguas::onTriggerExit2D(eng::Collider2D& other) {
  if (!wades(other.gameObject())) return;
  estaNaAgua = false;
  splashAt(fxSplashOut, other.transform().position());
}
