#pragma once
// The archer pet's aim. Up and down on the player's input turn it 2 degrees a frame
// within -50..50 (mirrored while its root faces the other way), or, with `analogico`,
// move it freely; with `rodarEntorno` it keeps facing `P1`. At creation it switches the
// aiming camera "Camera_mira" off and, 0.1 s later, on again.
#include "engine/engine.h"

class PlayerController;

class mira : public eng::Behaviour {
  ENG_TYPE(mira)

  eng::Ref<eng::Transform> P1;       // what it turns toward
  eng::Ref<eng::Transform> control;  // its z angle is the aim angle
  float z = 0;  // degrees, within -50..50
  float v = 0;  // the player's input, copied each frame
  float h = 0;
  bool analogico = false;
  bool rodarEntorno = false;
  eng::Ref<eng::GameObject> camera;               // "Camera_mira", found at start
  eng::Ref<::PlayerController> PlayerController;  // found by type at start

  void start() override;
  void update() override;

  eng::Routine cameraback();
};
