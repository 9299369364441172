/*
 * Leaves its whole reflection to reflectSingleton() and adds no fields.
 */
#include "platform/ConsoleToolkit.h"

ENG_REFLECT(ConsoleToolkit) { reflectSingleton(r); }
