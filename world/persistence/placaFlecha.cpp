/*
 * Removes the sign at start if its id is listed, and otherwise answers arrow hits with an
 * animation. A hit records nothing, so it has no effect on the next load.
 */
#include "world/persistence/placaFlecha.h"

#include "core/_GameController.h"
#include "engine/anim/animator.h"

namespace {
constexpr const char* kArrow = "arrowskill(Clone)";
constexpr const char* kHitState = "placa_flecha_ok";
}  // namespace

ENG_REFLECT(placaFlecha) { r.field("id", &placaFlecha::id); }

void placaFlecha::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>(true);
  if (!_GameController) {
    eng::warnOnce("placaFlecha.gc", "placaFlecha: no game controller in the scene");
    return;
  }
  if (persistIds::listed(_GameController->persist, id)) eng::destroy(&gameObject());
}

void placaFlecha::onTriggerEnter2D(eng::Collider2D& other) {
  // The whole name must match, "(Clone)" included: an object called just "arrowskill" is ignored.
  if (other.gameObject().name != kArrow) return;
  if (auto* a = gameObject().getComponent<eng::Animator>()) a->play(kHitState);
  else eng::warnOnce("placaFlecha.animator", "placaFlecha: the sign has no animator to show the hit on");
}
