/*
 * Gives the door's required messages a receiver that does nothing.
 */
#include "world/doors/fadeporta.h"

ENG_REFLECT(fadeporta) {
  r.method("fadeportain", &fadeporta::fadeportain);
  r.method("fadeportaout", &fadeporta::fadeportaout);
}
