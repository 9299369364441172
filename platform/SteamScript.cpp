/*
 * Registers a component that has nothing to reflect.
 */
#include "platform/SteamScript.h"

ENG_REFLECT(SteamScript) {  }
