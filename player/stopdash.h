#pragma once
// The dash wall probe: a trigger on a child of the player that reports a wall (physics
// layer 10) in front of a dash. Breakable walls (tag "paredequebra") never stop one.
// Every 2.01 s its collider is switched off and on again, so a stale contact is dropped
// and contacts are found afresh.
#include "engine/engine.h"
#include "engine/physics/physics.h"

class stopdash : public eng::Behaviour {
  ENG_TYPE(stopdash)

  bool parede = false;  // a wall is in front
  static eng::Ref<eng::Collider2D> colisao;  // the probe's own collider

  void start() override;
  void onTriggerEnter2D(eng::Collider2D& other) override;
  void onTriggerExit2D(eng::Collider2D& other) override;

  eng::Routine atualizacolisao();

 private:
  static bool isWall(const eng::Collider2D& other);
  eng::Ref<eng::Collider2D> own_;  // switched by the routine, whatever the static holds
};
