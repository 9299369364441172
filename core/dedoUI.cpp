/*
 * Moves a pointer image level with the selected entry, setting z to 0.
 */
#include "core/dedoUI.h"

ENG_REFLECT(dedoUI) { r.field("dedo", &dedoUI::dedo); }

void dedoUI::onSelect() {
  if (!dedo) return;
  eng::Transform& pointer = dedo->transform();
  pointer.setPosition({pointer.position().x, transform().position().y, 0});
}
