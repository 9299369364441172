/*
 * Exposes the logo object and its language label to scene data.
 */
#include "story/ChinesLogo.h"

ENG_REFLECT(ChinesLogo) {
  r.field("chinesLogo", &ChinesLogo::chinesLogo);
  r.field("idioma", &ChinesLogo::idioma);
}
