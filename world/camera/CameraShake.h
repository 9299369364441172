#pragma once
// The camera shake: drives the noise channel of the follow camera on "CamController".
// Callers start a shake by writing the time left into ShakeElapsedTime (a full shake
// writes ShakeDuration); while it is above 0 the noise runs at ShakeAmplitude and
// ShakeFrequency. Several shakes may drive the one camera (the game controller's
// object carries one of its own): a shake that is idle leaves the camera alone, and
// one whose time runs out stills it.
#include "engine/engine.h"
#include "engine/render/camera.h"

class CameraShake : public eng::Behaviour {
  ENG_TYPE(CameraShake)

  float ShakeDuration = 0.3f;   // seconds of a full shake
  float ShakeAmplitude = 1.2f;  // noise amplitude gain while shaking
  float ShakeFrequency = 2.0f;  // noise frequency gain while shaking
  float ShakeElapsedTime = 0;   // seconds of shaking still to run
  eng::Ref<eng::render::FollowCamera> VirtualCamera;
  eng::Ref<eng::render::CameraNoise> virtualCameraNoise;

  void awake() override;
  void update() override;

  // The full shake.
  void shake();
  // The hit shake: the shake is switched off, and 0.04 s later switched on again
  // with `seconds` of shaking. The shake runs it itself, so it completes even when
  // whoever asked for it is removed meanwhile.
  void hitShake(float seconds = 0.05f);

 private:
  eng::Routine hitshake(float seconds);
  bool shaking_ = false;  // this shake drove the camera at its last frame step
};
