/*
 * Passes the game controller's current sheet name to a swapper on each enable, through the two
 * references awake resolves; if either is empty, the swapper keeps the name it has.
 */
#include "player/skin_telepor.h"

#include "core/_GameController.h"
#include "player/reSkin.h"

ENG_REFLECT(skin_telepor) { r.field("reSkin", &skin_telepor::reSkin); }

void skin_telepor::awake() {
  if (!reSkin) reSkin = gameObject().getComponent<::reSkin>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!reSkin)
    eng::warnOnce("skin_telepor:reSkin", eng::str("teleport skin '", gameObject().name, "' has no reSkin beside it"));
}

void skin_telepor::onEnable() {
  if (const ::_GameController* gc = _GameController.get(); gc && reSkin) reSkin->spriteName = gc->spriteNamedoPlayer;
}
