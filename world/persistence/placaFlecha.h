#pragma once
// A sign that can be shot with an arrow: the archer companion's arrow
// ("arrowskill(Clone)") touching it plays "placa_flecha_ok" on the sign's own animator.
// It never lists its id; scene data gives it the id of an object used up elsewhere, and
// once that id is listed the sign removes itself at its start (on the next scene load
// or continue).
#include <string>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "world/persistence/persistIds.h"

class _GameController;

class placaFlecha : public eng::Behaviour {
  ENG_TYPE(placaFlecha)

  std::string id = persistIds::kDefaultArrowSignId;
  eng::Ref<::_GameController> _GameController;  // found by type at start

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
};
