/*
 * Links the player's input to the plane-walk controller: it shows a hint while faced and, when
 * asked to walk, hands over a start x and a routine name. The movement itself is done by
 * mapTransissao.
 */
#include "world/planes/mapGatilho.h"

#include "player/PlayerController.h"
#include "world/planes/mapTransissao.h"

ENG_REFLECT(mapGatilho) {
  r.field("CharObjSala", &mapGatilho::CharObjSala);
  r.field("BalaoAnimation", &mapGatilho::BalaoAnimation);
  r.field("BalaoAnimationName", &mapGatilho::BalaoAnimationName);
  r.method("interacao", &mapGatilho::interacao);
  r.method("frente", &mapGatilho::frente);
  r.method("tras", &mapGatilho::tras);
}

void mapGatilho::start() {
  PlayerController = eng::rt().findObjectOfType<::PlayerController>(true);
  if (!CharObjSala || !CharObjSala->getComponent<mapTransissao>())
    eng::logWarning("mapGatilho on '", gameObject().name, "': CharObjSala carries no plane-walk controller");
}

void mapGatilho::interacao() {
  // This is called again and again while the trigger is faced, so the state is played only when it
  // is not yet current; otherwise the hint would be asked to play on each call.
  if (BalaoAnimation && !BalaoAnimation->isCurrentState(BalaoAnimationName)) BalaoAnimation->play(BalaoAnimationName);
}

void mapGatilho::frente() { walk("frente"); }

void mapGatilho::tras() {
  eng::Animator* anim = PlayerController ? PlayerController->playeranimation.get() : nullptr;
  if (!anim || !anim->isCurrentState("idle")) return;
  walk("tras");
}

void mapGatilho::walk(const char* routine) {
  mapTransissao* walker = CharObjSala ? CharObjSala->getComponent<mapTransissao>() : nullptr;
  if (!walker) {
    eng::warnOnce("mapGatilho.walker", "mapGatilho: no plane-walk controller to walk with");
    return;
  }
  // A second walk would leave both flags set; the running one keeps its start point.
  if (mapTransissao::walking()) return;
  // Set before the routine starts, so that the first walk step already eases towards this trigger.
  walker->pontoX = transform().position().x;
  walker->startRoutine(routine);
}
