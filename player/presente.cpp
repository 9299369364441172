/*
 * Opens a gift box when it lands and has the player set up the trampoline. `fixedUpdate` probes
 * the ground and starts the routine at the first contact; the routine then plays the burst, shows
 * the effect, starts the player's part and removes the box.
 */
#include "player/presente.h"

#include "player/PlayerController.h"

namespace {
constexpr float kGroundRadius = 0.05f;
constexpr double kOpenSeconds = 1.0;
constexpr double kBurstSeconds = 0.3;
constexpr float kEffectDepth = -2.0f;
constexpr float kEffectSeconds = 1.0f;
}  // namespace

ENG_REFLECT(presente) {
  r.field("groundcheck", &presente::groundcheck);
  r.field("wathIsGround", &presente::wathIsGround);
  r.field("ground", &presente::ground);
  r.field("Evitaloop", &presente::Evitaloop);
  r.field("boxAnimation", &presente::boxAnimation);
  r.field("FxObj", &presente::FxObj);
  r.field("Habilidade", &presente::Habilidade);
  r.method("trampolim", &presente::trampolim);
}

void presente::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>();
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  if (!boxAnimation) boxAnimation = gameObject().getComponent<eng::Animator>();
  if (!groundcheck)
    eng::warnOnce(eng::str("presente.groundcheck.", gameObject().serial()),
                  "presente: no ground probe (groundcheck); the box never opens");
}

void presente::fixedUpdate() {
  if (!groundcheck) return;
  const eng::Vec3 at = groundcheck->position();
  // Refreshed before the latch is tested, so `ground` stays current while the box is opening.
  ground = eng::Physics2D::overlapCircle({at.x, at.y}, kGroundRadius, wathIsGround) != nullptr;
  if (!ground || Evitaloop) return;
  // Latched before the ability is checked, so an unknown `Habilidade` is logged once and not at
  // every physics step; such a box plays its opening clip and then stays.
  Evitaloop = true;
  if (boxAnimation) boxAnimation->play("presente2");
  if (Habilidade != "trampolim") {
    eng::logError("presente: no routine '", Habilidade, "' to open with");
    return;
  }
  startRoutine(Habilidade);
}

eng::Routine presente::trampolim() {
  co_await eng::wait(kOpenSeconds);
  if (boxAnimation) boxAnimation->play("presente_explode");
  co_await eng::wait(kBurstSeconds);
  // Read after both waits, 1.3 s into the opening, so the effect appears where the box is by then.
  const eng::Vec3 at = transform().position();
  if (FxObj) {
    if (eng::GameObject* fx = eng::instantiate(FxObj, {at.x, at.y, kEffectDepth}, transform().rotation()))
      eng::destroy(fx, kEffectSeconds);
  } else {
    eng::warnOnce("presente.FxObj", "presente: no opening effect (FxObj)");
  }
  if (!PlayerController) PlayerController = ::PlayerController::instance;
  // Started on the player and not on the box, so the routine is not tied to the object destroyed
  // below.
  if (PlayerController) PlayerController->startRoutine("trampolim2");
  else eng::warnOnce("presente.player", "presente: no player to set up the trampoline");
  eng::destroy(&gameObject());
}
