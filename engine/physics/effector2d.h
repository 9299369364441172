#pragma once
// A one-way platform: the colliders on its object that are marked `usedByEffector` are
// solid only for contacts that start on their surface side (above, unless rotated) while
// the other body is not moving upward through them. Anything arriving from below or from
// the sides passes through until that contact ends, and reports no collision meanwhile.
#include "engine/behaviour/type_info.h"
#include "engine/object/component.h"

namespace eng {

class PlatformEffector2D : public Component {
  ENG_TYPE(PlatformEffector2D)
  bool useOneWay = true;
  // Width in degrees of the solid arc, centred on the object's up direction.
  float surfaceArc = 180.0f;
  // Turns the solid side about z, in degrees (180: solid from below).
  float rotationalOffset = 0.0f;
};

}  // namespace eng
