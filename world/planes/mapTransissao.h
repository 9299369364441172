#pragma once
// The plane-walk controller: the play scene's one walker between the two depth planes
// of every room, the back plane at z -1.1 and the front plane at z -13.1 (nearer the
// camera). It sits on an object of the player's hierarchy (its parent is the player)
// and also switches each plane's colliders, the sorting layers of the player's sprites
// and the minimap page.
//
//   plane  z      colliders               player's sprites       minimap page
//   back   -1.1   under MapColisor[0]     "Defaut" (box "Default")  the controller's minimap()
//   front  -13.1  under MapColisor[1]     "frente" (box too)        the controller's minimap1()
//
// Routines started by name: "frente" walks to the back plane (up input at a walk
// trigger), "tras" to the front plane, "salacheck" (at each room entry) switches the
// colliders to the plane the player stands on. A walk cancels the dash charge, plays
// SoundFX[2], sets its flag (`up` or `down`, static: one walk for the whole scene)
// and switches the rendering 0.1 s (to the back) or 0.01 s (to the front) later.
// Each physics step of a walk writes CUTSCENE, moves the player's z by 15 units a
// second and eases its x towards `pontoX` by clamp(step x 10, 0, 1) of what is left;
// on arrival z is snapped to the plane, GAMEPLAY written, "idle" played and the other
// plane's colliders switched off. The walk to the back plane also ends the shield
// stance. A walk asked for while one runs is refused. Plane z values are compared in
// single precision, so the values a walk writes match exactly.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"

class _GameController;
class PlayerController;
class AudioController;

class mapTransissao : public eng::Behaviour {
  ENG_TYPE(mapTransissao)

  static constexpr float kBackZ = -1.1f;
  static constexpr float kFrontZ = -13.1f;

  static bool up;    // a walk to the back plane runs
  static bool down;  // a walk to the front plane runs
  static bool walking() { return up || down; }

  eng::Ref<eng::Transform> Player;  // the player's transform
  std::vector<eng::Ref<eng::render::Renderer>> ObjLayers;  // the sprites that follow the plane
  eng::Ref<eng::GameObject> ObjCaixa;  // the carried-box holder
  std::vector<eng::Ref<eng::GameObject>> MapColisor;  // [0] back-plane colliders, [1] front
  std::vector<eng::Ref<eng::Collider2D>> childrenFrente;
  std::vector<eng::Ref<eng::Collider2D>> childrenTras;
  float pontoX = 0;  // x of the walk trigger the walk started from
  eng::Ref<eng::GameObject> telapreta;  // configured, not used
  eng::Ref<::_GameController> _GameController;    // found by type at start
  eng::Ref<::PlayerController> PlayerController;  // found by type at start
  eng::Ref<::AudioController> AudioController;    // found by type at start
  eng::Ref<eng::Animator> playeranimation;        // the player controller's animator

  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;

  eng::Routine frente();
  eng::Routine tras();
  eng::Routine salacheck();

  void renderfrente();
  void rendertras();
  void desabilitaColisaoFrente();
  void desabilitaColisaoTras();
  void abilitaColisaoFrente();
  void abilitaColisaoTras();

 private:
  // The walk's first steps; false when it is refused.
  bool beginWalk(const char* name);
  // One physics step of a walk towards z; true on arrival.
  bool walkStep(float z, const char* runState, float dt);
  void setBoxLayer(const char* layer);
  std::vector<eng::Ref<eng::Collider2D>> switchColliders(size_t root, bool on);
  bool mine_ = false;  // the running walk is this controller's
};
