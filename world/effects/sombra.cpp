/*
 * Keeps a shadow sprite in step with its caster. start() finds the caster and copies the tint and
 * sorting once, while lateUpdate() renews position and sprite every frame, after the update()
 * calls, so movement made there is already included.
 */
#include "world/effects/sombra.h"

ENG_REFLECT(sombra) {
  r.field("offset", &sombra::offset);
  r.field("sprRndShadow", &sombra::sprRndShadow);
  r.field("transshadown", &sombra::transshadown);
  r.field("shadownColor", &sombra::shadownColor);
}

void sombra::start() {
  transCaster = &transform();
  sprRndCaster = gameObject().getComponent<eng::render::SpriteRenderer>();
  if (!sprRndCaster) eng::logWarning("sombra on '", gameObject().name, "' has no sprite renderer to cast");
  if (!sprRndShadow || !transshadown) eng::logWarning("sombra on '", gameObject().name, "' has no shadow to place");
  if (sprRndShadow) {
    sprRndShadow->color = shadownColor;
    if (sprRndCaster) {
      sprRndShadow->sortingLayerName = sprRndCaster->sortingLayerName;
      // A sorting change on the caster after start() does not reach the shadow.
      sprRndShadow->sortingOrder = sprRndCaster->sortingOrder - 1;
    }
  }
}

void sombra::lateUpdate() {
  // Position and sprite are guarded separately, so one still follows when the other's reference is
  // missing.
  if (transshadown && transCaster) transshadown->setPosition(transCaster->position() + offset);
  if (sprRndShadow && sprRndCaster) sprRndShadow->sprite = sprRndCaster->sprite;
}
