#pragma once
// The SDL2 device source. The window loop hands it every SDL event (handleEvent) before
// the frame steps, and calls pollControllers once a frame.
//
//   keyboard    scancodes, by physical key position, to "<Keyboard>/<key>" ("space",
//               "upArrow", "a", "digit1", "leftAlt", ...); key repeats are ignored
//   mouse       "<Mouse>/leftButton", "rightButton", "middleButton", "position";
//               the mouse events SDL makes up from touches are ignored
//   controllers SDL game controllers by controller type: Xbox 360 / One pads as
//               "XInputController", PS3 and PS4 pads as "DualShockGamepad", PS5 pads as
//               "DualSenseGamepadHID" (which also matches "PS5DualSenseGamepad"), Switch
//               Pro pads as "SwitchProControllerHID", anything else as "Gamepad";
//               buttons by position (south, east, west, north), the sticks pass the
//               dead zone, triggers 0..1; rumble through SDL_GameControllerRumble
//   joysticks   devices that are not game controllers as "HID::<name>" ("Joystick" when
//               nameless): button 1 is "trigger", the others "button2".."buttonN", axes 0
//               and 1 the "stick", hat 0 the "hat"
//   touch       SDL's finger events (not the mouse events SDL adds for them), in pixels
//               of the screen size given by setScreenSize
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/input/input_system.h"

union SDL_Event;

namespace eng {

class SdlInputSource : public InputSource {
 public:
  explicit SdlInputSource(InputSystem& system);
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  // Returns whether the event was an input event.
  bool handleEvent(const SDL_Event& event);
  // Opens game controllers and joysticks attached but not open yet, and keeps rumble
  // running while a pad's motors are on.
  void pollControllers();
  void setScreenSize(int width, int height);

  void poll(InputSystem&) override {}

  // The layout for an SDL_GameControllerType value.
  static const char* layoutForControllerType(int type);
  // The key name for an SDL_Scancode value, or none.
  static const char* keyName(int scancode);

 private:
  struct Pad;
  void openController(int deviceIndex);
  void openJoystick(int deviceIndex);
  void close(int32_t instance);
  Pad* pad(int32_t instance);
  int fingerId(int64_t sdlFinger, bool create);

  InputSystem& system_;
  std::unordered_map<int32_t, std::unique_ptr<Pad>> pads_;
  std::unordered_map<int64_t, int> fingers_;
  int nextFinger_ = 1;
  int width_ = 1280;
  int height_ = 720;
};

}  // namespace eng
