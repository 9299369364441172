#pragma once
// The club blow: each time it is switched on (the club enemy's attack clip does it) the
// pad rumbles and the body of the object "obj_up", when there is one, is thrown up.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class porrete_up : public eng::Behaviour {
  ENG_TYPE(porrete_up)

  eng::Ref<eng::Rigidbody2D> ObRb;  // the body of "obj_up", found when switched on

  void onEnable() override;
};
