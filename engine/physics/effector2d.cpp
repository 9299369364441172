/*
 * Registers the one-way switch, arc and rotation as reflected fields, bound to the members without
 * setters.
 */
#include "engine/physics/effector2d.h"

#include "engine/behaviour/reflect.h"

namespace eng {

ENG_REFLECT(PlatformEffector2D) {
  r.field("useOneWay", &PlatformEffector2D::useOneWay);
  r.field("surfaceArc", &PlatformEffector2D::surfaceArc);
  r.field("rotationalOffset", &PlatformEffector2D::rotationalOffset);
}

}  // namespace eng
