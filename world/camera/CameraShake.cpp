#include "world/camera/CameraShake.h"

namespace {
constexpr const char* kCameraRig = "CamController";
constexpr double kHitShakePause = 0.04;  // seconds the shake is off before a hit shake
}  // namespace

ENG_REFLECT(CameraShake) {
  r.field("ShakeDuration", &CameraShake::ShakeDuration);
  r.field("ShakeAmplitude", &CameraShake::ShakeAmplitude);
  r.field("ShakeFrequency", &CameraShake::ShakeFrequency);
  r.field("ShakeElapsedTime", &CameraShake::ShakeElapsedTime);
  r.method("shake", &CameraShake::shake);
  r.method("hitShake", &CameraShake::hitShake);
}

void CameraShake::awake() {
  eng::GameObject* rig = eng::rt().find(kCameraRig);
  VirtualCamera = rig ? rig->getComponent<eng::render::FollowCamera>() : nullptr;
  virtualCameraNoise = VirtualCamera ? VirtualCamera->noise() : nullptr;
}

void CameraShake::update() {
  if (!VirtualCamera || !virtualCameraNoise) return;
  if (ShakeElapsedTime > 0) {
    virtualCameraNoise->amplitudeGain = ShakeAmplitude;
    virtualCameraNoise->frequencyGain = ShakeFrequency;
    ShakeElapsedTime -= eng::Time::deltaTime;
    shaking_ = true;
  } else {
    // Its own shake over, the camera is stilled (the frequency gain keeps its last
    // value); an idle shake leaves the camera to the others that drive it.
    if (shaking_) virtualCameraNoise->amplitudeGain = 0;
    shaking_ = false;
    ShakeElapsedTime = 0;
  }
}

void CameraShake::shake() { ShakeElapsedTime = ShakeDuration; }

void CameraShake::hitShake(float seconds) {
  if (!gameObject().activeInHierarchy()) return;
  stopRoutine("hitshake");
  startRoutine(hitshake(seconds), "hitshake");
}

eng::Routine CameraShake::hitshake(float seconds) {
  setEnabled(false);
  co_await eng::wait(kHitShakePause);
  setEnabled(true);
  ShakeElapsedTime = seconds;
}
