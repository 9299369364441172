/*
 * Registers both object lists so that scene data can fill them.
 */
#include "core/SwitchEnable.h"

ENG_REFLECT(SwitchEnable) {
  r.field("enableObj", &SwitchEnable::enableObj);
  r.field("disableObjects", &SwitchEnable::disableObjects);
}
