#include "core/AutoStopJoystick.h"

#include "core/GameState.h"
#include "core/_GameController.h"

ENG_REFLECT(AutoStopJoystick) { (void)r; }

void AutoStopJoystick::onEnable() {
  listener_ = eng::InputSystem::get().onDeviceChange(
      this, [this](eng::InputDevice& device, eng::DeviceChange change) { onDeviceChange(device, change); });
}

void AutoStopJoystick::onDisable() {
  // The input system may already be gone while the whole game is torn down.
  if (auto* input = eng::rt().findSystem<eng::InputSystem>()) input->removeDeviceChangeCallback(listener_);
  listener_ = 0;
}

void AutoStopJoystick::onDeviceChange(eng::InputDevice& device, eng::DeviceChange change) {
  if (change != eng::DeviceChange::Disconnected || !device.isGamepad()) return;
  _GameController* game = _GameController::instance.get();
  if (!game || game->CurrentState != GameState::GAMEPLAY) return;
  if (eng::Time::timeScale != 1.0f) return;
  // The pause menu answers "OpenMenu"; a scene without one simply does not pause.
  game->gameObject().sendMessage("OpenMenu");
}
