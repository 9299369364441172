#pragma once
// A carriable box. The player drives it with the carry messages, which only a box of
// `classe` 1 heeds: "getpickup" takes it up (kinematic, collider off, parented to the
// player's first child at the carry point, out of the room's temporary objects),
// "fire" asks the player for the throwing clip, whose frame sends "atira" (the throw:
// a push of 12200 sideways, the way the player faces, and 3000 up, with the hit
// collider on for 0.5 s) and "outpickup" puts it down (a hurt player drops it). Put
// down or thrown it is dynamic again, unparented just in front of the player's plane,
// back in the temporary objects, and its sprite takes the player's sorting layer
// ("frente" on the front plane, else "Default").
//
// Any box shows the hint balloon "Balloon_0" on "interacao" and breaks on
// "mensagemDoInimigo" (an enemy or a breakable box it hit): hit collider off, broken
// layer 12, stopped, and its child breakable breaks (removal 1 s later).
//
// While carried (its root is the object named "player"), a ray of `rayUPground` up
// against `layerGround` tells whether a ceiling is over it (`UPGround`); the player's
// jump stops there.
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/prefab.h"

class _GameController;
class PlayerController;
class luminarias;

class pickup : public eng::Behaviour {
  ENG_TYPE(pickup)

  int classe = 0;  // only class 1 heeds the carry messages
  float x = 0;     // the facing taken at the throw
  eng::Ref<eng::GameObject> hitColisor;  // on while a throw flies
  eng::Ref<eng::Prefab> hitEffect;       // configured, not used
  eng::Ref<eng::Animator> objAnimation;  // the first among its children
  eng::Ref<::luminarias> luminarias;     // the first among its children; breaks the box
  std::string BalaoAnimationName = "idle";
  eng::Ref<eng::Animator> BalaoAnimation;  // "Balloon_0", found when faced
  bool UPGround = false;
  eng::LayerMask layerGround;
  float rayUPground = 0.5f;
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::_GameController> _GameController;    // found by type at start

  void start() override;
  void update() override;

  // ---- messages ----
  void interacao();
  void getpickup();
  void fire();
  eng::Routine atira();
  void outpickup();
  void mensagemDoInimigo();

  bool carried() const;

 private:
  bool heeds(const char* message);
  void release();  // what putting down and throwing share
  void setPlayerLayer();
  eng::BoxCollider2D* box() const;
  eng::Rigidbody2D* body() const;
  void warn(const std::string& what) const;
};
