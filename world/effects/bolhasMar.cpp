/*
 * Cycles the bubble effect for as long as its routine runs. onEnable() looks the player up afresh
 * and starts loop(), which places the effect once a round, so the bubbles stay behind if the
 * player moves on.
 */
#include "world/effects/bolhasMar.h"

#include "engine/platform/random.h"
#include "player/PlayerController.h"

namespace {
constexpr int kShortestShow = 4;       // whole seconds, included
constexpr int kLongestShowBelow = 8;   // whole seconds, excluded
}  // namespace

ENG_REFLECT(bolhasMar) {
  r.field("Objeto", &bolhasMar::Objeto);
  r.method("loop", &bolhasMar::loop);
}

void bolhasMar::onEnable() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) eng::logWarning("bolhasMar on '", gameObject().name, "' found no player: the bubbles stay put");
  if (!Objeto) eng::logWarning("bolhasMar on '", gameObject().name, "' has no bubble effect (Objeto)");
  startRoutine("loop");
}

eng::Routine bolhasMar::loop() {
  for (;;) {
    if (Objeto) {
      Objeto->setActive(true);
      if (PlayerController) {
        eng::Vec3 at = PlayerController->transform().position();
        eng::Vec3 p = Objeto->transform().position();
        // Only x and y come from the player; the effect keeps its own z.
        Objeto->transform().setPosition({at.x, at.y, p.z});
      }
    }
    co_await eng::wait(eng::Random::range(kShortestShow, kLongestShowBelow));
    // The next round switches it on again without a wait between, so there is no pause without
    // bubbles.
    if (Objeto) Objeto->setActive(false);
  }
}
