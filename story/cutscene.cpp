#include "story/cutscene.h"

ENG_REFLECT(cutscene) {
  r.field("ativo", &cutscene::ativo);
  r.field("linhaDoTexto", &cutscene::linhaDoTexto);
  r.field("id", &cutscene::id);
}
