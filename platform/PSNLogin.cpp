/*
 * Registers the component with no fields or methods to reflect.
 */
#include "platform/PSNLogin.h"

ENG_REFLECT(PSNLogin) {  }
