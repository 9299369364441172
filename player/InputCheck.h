#pragma once
// Shows the touch panel's grab and dash buttons only while the moves they start are
// owned: the grab with the necklace (`colar`), the dash with the gloves (`luvas`).
// Checked every second from start-up on, for as long as the object is active.
#include "engine/engine.h"

class InputCheck : public eng::Behaviour {
  ENG_TYPE(InputCheck)

  eng::Ref<eng::GameObject> btnAgarrao;
  eng::Ref<eng::GameObject> btnDash;

  void start() override;
  void onEnable() override;

  eng::Routine checa();

 private:
  void check();
};
