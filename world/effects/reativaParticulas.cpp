/*
 * Polls a particle effect and acts once it has died out. onEnable() starts CheckIfAlive(), which
 * ends after acting; when re-arming is configured it hands over to reativa(), which switches the
 * effect on and starts CheckIfAlive() again, so the two routines take turns.
 */
#include "world/effects/reativaParticulas.h"

#include "engine/render/particles.h"

namespace {
constexpr double kCheckInterval = 0.5;  // seconds between checks
}  // namespace

ENG_REFLECT(reativaParticulas) {
  r.field("OnlyDeactivate", &reativaParticulas::OnlyDeactivate);
  r.field("reativeIN", &reativaParticulas::reativeIN);
  r.field("Obj", &reativaParticulas::Obj);
  r.field("fx", &reativaParticulas::fx);
  r.field("fxname", &reativaParticulas::fxname);
  r.method("CheckIfAlive", &reativaParticulas::CheckIfAlive);
  r.method("reativa", &reativaParticulas::reativa);
}

void reativaParticulas::onEnable() {
  if (!Obj) {
    eng::logWarning("reativaParticulas on '", gameObject().name, "' has no particle object (Obj)");
    return;
  }
  startRoutine("CheckIfAlive");
}

// The system on Obj, or any below it, still emitting or showing particles.
bool reativaParticulas::effectAlive() const {
  for (auto* ps : Obj->getComponentsInChildren<eng::render::ParticleSystem>(true))
    if (ps->isAlive(false)) return true;
  return false;
}

eng::Routine reativaParticulas::CheckIfAlive() {
  for (;;) {
    // Waiting first gives an effect just switched on time to emit before it is judged dead.
    co_await eng::wait(kCheckInterval);
    // Obj may have gone during the wait, and effectAlive() uses it unchecked.
    if (!Obj) co_return;
    if (effectAlive()) continue;
    if (OnlyDeactivate) {
      Obj->setActive(false);
      if (reativeIN > 0) startRoutine("reativa");
    } else {
      eng::destroy(Obj.get());
    }
    co_return;
  }
}

eng::Routine reativaParticulas::reativa() {
  co_await eng::wait(reativeIN);
  if (!Obj) co_return;
  Obj->setActive(true);
  // The earlier watch ended when it switched the effect off, so a new one is needed for each
  // showing.
  startRoutine("CheckIfAlive");
  if (fx) fx->play(fxname);
}
