/*
 * Keeps an interface image in the player's skin, copying the controller's sheet name before
 * comparing it, so a changed skin loads and shows in the same lateUpdate.
 */
#include "player/reSkinUI.h"

#include "core/_GameController.h"

ENG_REFLECT(reSkinUI) {
  r.field("sRender", &reSkinUI::sRender);
  r.field("spriteName", &reSkinUI::spriteName);
  r.field("spriteAtual", &reSkinUI::spriteAtual);
  r.method("LoadSpritesheet", &reSkinUI::LoadSpritesheet);
}

void reSkinUI::start() {
  // An image assigned beforehand takes precedence over the object's own.
  if (!sRender) sRender = gameObject().getComponent<eng::ui::Image>();
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  LoadSpritesheet();
}

void reSkinUI::LoadSpritesheet() {
  sheet_.load(spriteName, gameObject().name);
  spriteAtual = spriteName;
}

void reSkinUI::lateUpdate() {
  if (const ::_GameController* gc = _GameController.get()) spriteName = gc->spriteNamedoPlayer;
  if (spriteAtual != spriteName) LoadSpritesheet();
  if (!sRender) return;
  if (const std::string* s = sheet_.lookup(sRender->sprite)) sRender->sprite = *s;
}
