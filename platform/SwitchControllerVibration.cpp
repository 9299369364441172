/*
 * Registers the component type alone, without fields or methods.
 */
#include "platform/SwitchControllerVibration.h"

ENG_REFLECT(SwitchControllerVibration) {  }
