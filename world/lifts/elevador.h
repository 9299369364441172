#pragma once
// The lift between an upper and a lower room. Facing it shows the ride's hint on the
// player's balloon ("balao_mapup" at the lower stop, "balao_mapdown" at the upper one).
// In free play, while one of its rooms is on, up input (no dash) at the lower stop
// rides it up ("elevador_up"), down input at the upper stop rides it down; a ride
// needs the player to face this lift (the balloon shows for whatever is faced). The
// ride holds the game for `tempo` seconds with `colisor` off; the clips move the
// platform, whose kinematic body carries the rider. A ride whose lift goes off or away
// before its end hands the game back at once (GAMEPLAY, `colisor` on, one warning).
//
// "checa" (a message from each room entry) re-aligns a working lift (its gear shown)
// with the player 0.03 s later: at its upper stop when the player is above y 22, else
// at its lower one; a riding or locked lift is left alone.
//
// States of `elevadorAnimation`: "elevador_idle_down", "elevador_idle_up",
// "elevador_up", "elevador_down", "elevador_down_unlock" (the panel's repair).
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"

class _GameController;
class PlayerController;
class chegaEngrenagem;

class elevador : public eng::Behaviour {
  ENG_TYPE(elevador)

  static constexpr float kUpperStopY = 22;  // the world height between the two stops

  eng::Ref<eng::Animator> elevadorAnimation;  // the lift
  eng::Ref<eng::Animator> BalaoAnimation;     // the player's hint balloon
  std::string BalaoAnimationName;             // configured, not read
  float tempo = 5;                            // seconds the rider is held
  eng::Ref<eng::GameObject> colisor;          // off during a ride
  eng::Ref<::chegaEngrenagem> chegaEngrenagem;  // its gear shows that the lift works
  eng::Ref<eng::GameObject> sala1;            // the two rooms it joins
  eng::Ref<eng::GameObject> sala2;
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::_GameController> _GameController;    // found by type at start

  void start() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

  void interacao();
  void up();
  void down();
  eng::Routine delay();
  eng::Routine checa();

  bool riding() const { return holding_; }

 private:
  void ride(const char* stop, const char* clip, const char* line);
  bool atLift() const;
  void handBack();
  bool holding_ = false;
};
