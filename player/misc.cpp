/*
 * Registers the empty receivers, so that calls by name find them.
 */
#include "player/misc.h"

ENG_REFLECT(misc) {
  r.method("attEnd", &misc::attEnd);
  r.method("knockEnd", &misc::knockEnd);
}
