#pragma once
// Removes an actor of a story scene when the player's zone probe (tagged "cantras")
// enters this object's 3D trigger. Without an object to remove it warns once.
#include "engine/engine.h"

class destroiAoColidor : public eng::Behaviour {
  ENG_TYPE(destroiAoColidor)

  eng::Ref<eng::GameObject> obj;

  void onTriggerEnter(eng::Collider3D& other) override;
};
