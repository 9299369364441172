#pragma once
// Pauses the game when a gamepad is unplugged during free play: while enabled it
// listens to device changes, and a gamepad's disconnection in GAMEPLAY at normal
// speed opens the pause menu. In scripted scenes, menus or slow motion it does nothing.
#include "engine/engine.h"
#include "engine/input/input_system.h"

class AutoStopJoystick : public eng::Behaviour {
  ENG_TYPE(AutoStopJoystick)

  void onEnable() override;
  void onDisable() override;

 private:
  void onDeviceChange(eng::InputDevice& device, eng::DeviceChange change);
  int listener_ = 0;
};
