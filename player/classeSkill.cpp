/*
 * Registers the marker's two fields by name for reflection.
 */
#include "player/classeSkill.h"

ENG_REFLECT(classeSkill) {
  r.field("skill", &classeSkill::skill);
  r.field("danoExtra", &classeSkill::danoExtra);
}
