/*
 * Passes the game controller's sheet name to the portrait's swapper on each enable, through
 * references taken in awake.
 */
#include "player/skin_ui.h"

#include "core/_GameController.h"
#include "player/reSkinUI.h"

ENG_REFLECT(skin_ui) { r.field("reSkin", &skin_ui::reSkin); }

void skin_ui::awake() {
  // Replaces whatever scene data put in the field, even when nothing is found.
  reSkin = gameObject().getComponent<::reSkinUI>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  if (!reSkin) eng::warnOnce("skin_ui:reSkinUI", eng::str("portrait skin '", gameObject().name, "' has no reSkinUI beside it"));
}

void skin_ui::onEnable() {
  if (const ::_GameController* gc = _GameController.get(); gc && reSkin) reSkin->spriteName = gc->spriteNamedoPlayer;
}
