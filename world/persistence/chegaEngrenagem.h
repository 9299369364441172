#pragma once
// A gear display: every frame, while its id is listed in the game controller's
// `persist`, it switches its gear on (undoing, the next frame, whatever switched it
// off). Scene data gives it the id of the object whose use should show the gear.
#include <string>

#include "engine/engine.h"

class _GameController;

class chegaEngrenagem : public eng::Behaviour {
  ENG_TYPE(chegaEngrenagem)

  std::string id;
  eng::Ref<eng::GameObject> engrenagem;  // the gear
  eng::Ref<::_GameController> _GameController;  // found by type at start

  void start() override;
  void update() override;
};
