#pragma once
// The brute's intermission, a child of the boss switched on by the hook lift: the boss
// rides up a chain of hook points ("gancho_position_tras", "gancho_position_frente",
// "gancho_position_frente2"), drops back into the arena, the gate closes and two
// pickups appear for 20 s; 1.9 s after it began the game is back in GAMEPLAY and the
// intermission switches itself off. Each physics step the boss moves 5 % of the way
// left to the hook point `turno` (all three coordinates).
//
// obj (scene data): [0] switched off as the boss drops, [1] switched off during the
// ride and on at its end, [2] and [3] the pickups' templates made at "life_position"
// and "life_position2". A missing point, animator or slot skips its piece with one
// warning; the ride always hands the game back.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

class _GameController;
class PlayerController;

class chefe1Up : public eng::Behaviour {
  ENG_TYPE(chefe1Up)

  eng::Ref<::_GameController> _GameController;      // found when switched on
  eng::Ref<eng::Transform> Objeto;                   // the boss (the parent when none)
  std::vector<eng::Ref<eng::Transform>> destino;     // filled by name at the ride's start
  std::vector<eng::Ref<eng::Animator>> animation;    // boss, player, gate
  int turno = 0;                                     // the hook point moved toward
  eng::Ref<eng::Rigidbody2D> objRB;                  // the boss's body (the boss's own when none)
  std::vector<eng::Ref<eng::GameObject>> obj;
  eng::Ref<::PlayerController> PlayerController;     // found when switched on

  void onEnable() override;
  void fixedUpdate() override;

  eng::Routine sobe();

 private:
  eng::Animator* animatorAt(int index);
  eng::GameObject* slot(int index);
  void setBossCollider(bool on);
  void setBossBrain(bool on);
};
