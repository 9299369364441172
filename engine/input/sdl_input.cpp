/*
 * Turns SDL events into queued button, vector and touch changes on the input system's devices.
 * pads_ ties an SDL instance id to an open handle and an engine device id; openController and
 * openJoystick fill it, called from added events or from pollControllers, and close takes entries
 * out. Added events carry a device index while later events carry the instance id, so the two must
 * not be mixed. Rumble flows the other way, from a device through its motorSink to SDL, and
 * pollControllers renews it before it runs out.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace eng {
namespace {

// SDL keeps a rumble going for at most this long; it is renewed while the motors run.
constexpr Uint32 kRumbleMs = 10000;
// Seconds between renewals, against the 10000 ms that each request lasts. It must stay well below
// that length, or the motors would stop until the next pollControllers call.
constexpr double kRumbleRenew = 5.0;

// Dividing by 32767 sends the largest reading to exactly 1, but the smallest, -32768, to about
// -1.00003, which the clamp brings back to -1.
float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// A null result means that the button has no control here, and handleEvent then queues nothing for
// it.
const char* buttonName(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
    case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
    case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
    case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
    case SDL_CONTROLLER_BUTTON_BACK: return "select";
    case SDL_CONTROLLER_BUTTON_START: return "start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftStickPress";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightStickPress";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
    default: return nullptr;
  }
}

}  // namespace

// One open device. Either controller or joystick is set, not both, and the event cases test them
// to tell the two kinds apart. The engine device is kept as an id and looked up at each use, since
// the lookup may find nothing.
struct SdlInputSource::Pad {
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;  // plain joysticks only
  int device = 0;
  // SDL reports one axis at a time, so the last value of the other axis is kept here to queue a
  // whole vector.
  Vec2 left, right;  // raw stick values
  // Far in the past, so that a pad which has sent no rumble yet passes the renewal test at once.
  double rumbleSent = -1e9;
};

SdlInputSource::SdlInputSource(InputSystem& system) : system_(system) {
  // Face buttons by position, and no mouse events made up from touches.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The system is handed the address of this object, which the destructor takes back.
  system_.addSource(this);
}

// The referenced system may be gone by now, so it is used only when the current runtime still
// holds that same one; the test compares addresses without touching the object. The SDL handles
// are closed in either case.
SdlInputSource::~SdlInputSource() {
  if (Runtime* rt = Runtime::currentOrNull())
    if (rt->findSystem<InputSystem>() == &system_) {
      system_.removeSource(this);
      // Each sink holds a raw Pad pointer, so it has to be cleared before pads_ is destroyed.
      for (auto& [id, p] : pads_)
        if (InputDevice* d = system_.device(p->device)) d->motorSink = nullptr;
    }
  for (auto& [id, p] : pads_) {
    if (p->controller) SDL_GameControllerClose(p->controller);
    if (p->joystick) SDL_JoystickClose(p->joystick);
  }
}

const char* SdlInputSource::layoutForControllerType(int type) {
  switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return "XInputController";
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4: return "DualShockGamepad";
    case SDL_CONTROLLER_TYPE_PS5: return "DualSenseGamepadHID";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return "SwitchProControllerHID";
    default: return "Gamepad";
  }
}

// The ranges index a table by the distance from their first scancode, so each table must keep
// SDL's order. A code found in neither the ranges nor the switch gives null, and handleEvent
// ignores that key.
const char* SdlInputSource::keyName(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    return letters[sc - SDL_SCANCODE_A];
  }
  // SDL places 0 after 9, so this range runs from 1 to 0: SDL_SCANCODE_3 is two past the start and
  // gives "digit3", while 0 takes the last entry.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
    static const char* digits[] = {"digit1", "digit2", "digit3", "digit4", "digit5",
                                   "digit6", "digit7", "digit8", "digit9", "digit0"};
    return digits[sc - SDL_SCANCODE_1];
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
    static const char* f[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
    return f[sc - SDL_SCANCODE_F1];
  }
  // The keypad has the same order, with 0 after 9.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) {
    static const char* n[] = {"numpad1", "numpad2", "numpad3", "numpad4", "numpad5",
                              "numpad6", "numpad7", "numpad8", "numpad9", "numpad0"};
    return n[sc - SDL_SCANCODE_KP_1];
  }
  switch (sc) {
    case SDL_SCANCODE_SPACE: return "space";
    case SDL_SCANCODE_RETURN: return "enter";
    case SDL_SCANCODE_TAB: return "tab";
    case SDL_SCANCODE_GRAVE: return "backquote";
    case SDL_SCANCODE_APOSTROPHE: return "quote";
    case SDL_SCANCODE_SEMICOLON: return "semicolon";
    case SDL_SCANCODE_COMMA: return "comma";
    case SDL_SCANCODE_PERIOD: return "period";
    case SDL_SCANCODE_SLASH: return "slash";
    case SDL_SCANCODE_BACKSLASH: return "backslash";
    case SDL_SCANCODE_LEFTBRACKET: return "leftBracket";
    case SDL_SCANCODE_RIGHTBRACKET: return "rightBracket";
    case SDL_SCANCODE_MINUS: return "minus";
    case SDL_SCANCODE_EQUALS: return "equals";
    case SDL_SCANCODE_UP: return "upArrow";
    case SDL_SCANCODE_DOWN: return "downArrow";
    case SDL_SCANCODE_LEFT: return "leftArrow";
    case SDL_SCANCODE_RIGHT: return "rightArrow";
    case SDL_SCANCODE_LSHIFT: return "leftShift";
    case SDL_SCANCODE_RSHIFT: return "rightShift";
    case SDL_SCANCODE_LALT: return "leftAlt";
    case SDL_SCANCODE_RALT: return "rightAlt";
    case SDL_SCANCODE_LCTRL: return "leftCtrl";
    case SDL_SCANCODE_RCTRL: return "rightCtrl";
    case SDL_SCANCODE_LGUI: return "leftMeta";
    case SDL_SCANCODE_RGUI: return "rightMeta";
    case SDL_SCANCODE_APPLICATION: return "contextMenu";
    case SDL_SCANCODE_ESCAPE: return "escape";
    case SDL_SCANCODE_BACKSPACE: return "backspace";
    case SDL_SCANCODE_PAGEDOWN: return "pageDown";
    case SDL_SCANCODE_PAGEUP: return "pageUp";
    case SDL_SCANCODE_HOME: return "home";
    case SDL_SCANCODE_END: return "end";
    case SDL_SCANCODE_INSERT: return "insert";
    case SDL_SCANCODE_DELETE: return "delete";
    case SDL_SCANCODE_CAPSLOCK: return "capsLock";
    case SDL_SCANCODE_NUMLOCKCLEAR: return "numLock";
    case SDL_SCANCODE_PRINTSCREEN: return "printScreen";
    case SDL_SCANCODE_SCROLLLOCK: return "scrollLock";
    case SDL_SCANCODE_PAUSE: return "pause";
    case SDL_SCANCODE_KP_ENTER: return "numpadEnter";
    case SDL_SCANCODE_KP_DIVIDE: return "numpadDivide";
    case SDL_SCANCODE_KP_MULTIPLY: return "numpadMultiply";
    case SDL_SCANCODE_KP_PLUS: return "numpadPlus";
    case SDL_SCANCODE_KP_MINUS: return "numpadMinus";
    case SDL_SCANCODE_KP_PERIOD: return "numpadPeriod";
    case SDL_SCANCODE_KP_EQUALS: return "numpadEquals";
    default: return nullptr;
  }
}

void SdlInputSource::setScreenSize(int width, int height) {
  // Touch positions are multiplied by these sizes, so a zero or negative size is raised to 1.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

// An event may name an instance that was not opened or is already closed, so callers have to
// handle null.
SdlInputSource::Pad* SdlInputSource::pad(int32_t instance) {
  auto it = pads_.find(instance);
  return it == pads_.end() ? nullptr : it->second.get();
}

void SdlInputSource::openController(int index) {
  // The index is a place in SDL's current device list and can shift as devices come and go. The
  // instance id stays with the device while it is attached, which is why pads_ is keyed by it.
  SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
  // A negative id means that the index is not valid. The second test lets an added event and
  // repeated pollControllers calls reach the same pad without opening it twice.
  if (instance < 0 || pads_.count(instance)) return;
  SDL_GameController* gc = SDL_GameControllerOpen(index);
  if (!gc) {
    logWarning("input: cannot open game controller ", index, ": ", SDL_GetError());
    return;
  }
  const char* layout = layoutForControllerType(SDL_GameControllerGetType(gc));
  const char* name = SDL_GameControllerName(gc);
  InputDevice* dev = system_.addDevice(layout, name && *name ? name : layout);
  if (!dev) {
    // No Pad will own the handle, so it has to be closed here.
    SDL_GameControllerClose(gc);
    return;
  }
  auto p = std::make_unique<Pad>();
  p->controller = gc;
  p->device = dev->id();
  // The map holds each Pad through a unique_ptr, so this address survives the move below and any
  // rehash. The sink may use it until close or the destructor clears the sink.
  Pad* raw = p.get();
  dev->motorSink = [raw](InputDevice& d) {
    // Speeds in 0..1 are scaled to SDL's 16-bit range and truncated, so 0.5 becomes 32767.
    SDL_GameControllerRumble(raw->controller, static_cast<Uint16>(d.lowMotorSpeed() * 65535.0f),
                             static_cast<Uint16>(d.highMotorSpeed() * 65535.0f), kRumbleMs);
    raw->rumbleSent = Time::realtimeAsDouble;
  };
  pads_[instance] = std::move(p);
}

void SdlInputSource::openJoystick(int index) {
  // SDL raises joystick added events for game controllers too; those belong to openController.
  if (SDL_IsGameController(index)) return;
  SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
  if (instance < 0 || pads_.count(instance)) return;
  SDL_Joystick* js = SDL_JoystickOpen(index);
  if (!js) {
    logWarning("input: cannot open joystick ", index, ": ", SDL_GetError());
    return;
  }
  const char* name = SDL_JoystickName(js);
  std::string layout = name && *name ? std::string("HID::") + name : std::string("Joystick");
  InputDevice* dev = system_.addDevice(layout, name && *name ? name : "Joystick");
  if (!dev) {
    SDL_JoystickClose(js);
    return;
  }
  auto p = std::make_unique<Pad>();
  p->joystick = js;
  p->device = dev->id();
  pads_[instance] = std::move(p);
}

void SdlInputSource::close(int32_t instance) {
  auto it = pads_.find(instance);
  if (it == pads_.end()) return;
  // The sink uses the Pad and its controller handle, so it is cleared before either of them goes.
  if (InputDevice* d = system_.device(it->second->device)) d->motorSink = nullptr;
  system_.disconnectDevice(it->second->device);
  if (it->second->controller) SDL_GameControllerClose(it->second->controller);
  if (it->second->joystick) SDL_JoystickClose(it->second->joystick);
  // Erased last, because the entry supplies the device id and the handles used above.
  pads_.erase(it);
}

void SdlInputSource::pollControllers() {
  // Listing devices needs SDL's joystick subsystem. Without it the scan is skipped, but the rumble
  // loop below still runs.
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
      if (SDL_IsGameController(i)) openController(i);
      else openJoystick(i);
    }
  }
  const double now = Time::realtimeAsDouble;
  for (auto& [id, p] : pads_) {
    if (!p->controller) continue;
    InputDevice* d = system_.device(p->device);
    // With both speeds at zero there is nothing to renew. The sink also updates rumbleSent, so a
    // pad last sent at 20.0 s is sent again on the first call after 25.0 s.
    if (d && (d->lowMotorSpeed() > 0 || d->highMotorSpeed() > 0) && now - p->rumbleSent > kRumbleRenew)
      d->motorSink(*d);
  }
}

// Gives SDL's 64-bit finger ids small numbers from 1 up, which leaves 0 to mean an unknown finger.
// Only a down event passes create, so a move or lift with no known down is dropped. Numbers are
// not reused: after fingers 1 and 2 have lifted, the next one is 3.
int SdlInputSource::fingerId(int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return 0;
  int id = nextFinger_++;
  fingers_[sdlFinger] = id;
  return id;
}

// A case returns true even when it drops its event, for example for an unmapped key or an unknown
// pad, because the result speaks only of the kind of event.
bool SdlInputSource::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      const char* k = keyName(e.key.keysym.scancode);
      if (k && system_.keyboard()) system_.queueButton(system_.keyboard()->id(), k, e.type == SDL_KEYDOWN ? 1.0f : 0.0f);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Backs up the touch hint set in the constructor: a finger arrives through the finger cases
      // and must not press the mouse as well.
      if (e.button.which == SDL_TOUCH_MOUSEID || !system_.mouse()) return true;
      const char* b = e.button.button == SDL_BUTTON_LEFT     ? "leftButton"
                      : e.button.button == SDL_BUTTON_RIGHT  ? "rightButton"
                      : e.button.button == SDL_BUTTON_MIDDLE ? "middleButton"
                                                             : nullptr;
      if (b) system_.queueButton(system_.mouse()->id(), b, e.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && system_.mouse())
        system_.queueVec2(system_.mouse()->id(), "position",
                          {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // Here the field is a device index; in the removed event below it is an instance id.
      openController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* p = pad(e.cbutton.which);
      const char* b = buttonName(e.cbutton.button);
      if (p && p->controller && b)
        system_.queueButton(p->device, b, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = pad(e.caxis.which);
      if (!p || !p->controller) return true;
      const float v = axisValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: p->left.x = v; break;
        // SDL's stick y grows downwards, so it is negated to make up positive: a raw -32767 gives
        // 1.
        case SDL_CONTROLLER_AXIS_LEFTY: p->left.y = -v; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: p->right.x = v; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: p->right.y = -v; break;
        // A trigger is a single value, so it is queued here and returns before the stick code
        // below. A reading under zero counts as not pressed.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: system_.queueButton(p->device, "leftTrigger", std::max(v, 0.0f)); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: system_.queueButton(p->device, "rightTrigger", std::max(v, 0.0f)); return true;
        default: return true;
      }
      const bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
      system_.queueVec2(p->device, left ? "leftStick" : "rightStick", left ? p->left : p->right);
      return true;
    }
    case SDL_JOYDEVICEADDED:
      openJoystick(e.jdevice.which);
      return true;
    case SDL_JOYDEVICEREMOVED:
      // SDL raises this event for game controllers too. Those are left to
      // SDL_CONTROLLERDEVICEREMOVED, so only plain joysticks are closed here.
      if (Pad* p = pad(e.jdevice.which); p && p->joystick) close(e.jdevice.which);
      return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      Pad* p = pad(e.jbutton.which);
      if (!p || !p->joystick) return true;
      // SDL counts buttons from 0 and the control names count from 1, so button 1 becomes
      // "button2".
      std::string b = e.jbutton.button == 0 ? "trigger" : "button" + std::to_string(e.jbutton.button + 1);
      system_.queueButton(p->device, b, e.type == SDL_JOYBUTTONDOWN ? 1.0f : 0.0f);
      return true;
    }
    case SDL_JOYAXISMOTION: {
      Pad* p = pad(e.jaxis.which);
      if (!p || !p->joystick || e.jaxis.axis > 1) return true;
      if (e.jaxis.axis == 0) p->left.x = axisValue(e.jaxis.value);
      else p->left.y = -axisValue(e.jaxis.value);
      system_.queueVec2(p->device, "stick", p->left);
      return true;
    }
    case SDL_JOYHATMOTION: {
      Pad* p = pad(e.jhat.which);
      if (!p || !p->joystick || e.jhat.hat != 0) return true;
      // The hat value holds its directions as bits, so all four are queued each time, which also
      // releases those let go. Up and right together queue 1, 0, 0, 1 in this order, and a centred
      // hat queues four zeros.
      system_.queueButton(p->device, "hat/up", (e.jhat.value & SDL_HAT_UP) ? 1.0f : 0.0f);
      system_.queueButton(p->device, "hat/down", (e.jhat.value & SDL_HAT_DOWN) ? 1.0f : 0.0f);
      system_.queueButton(p->device, "hat/left", (e.jhat.value & SDL_HAT_LEFT) ? 1.0f : 0.0f);
      system_.queueButton(p->device, "hat/right", (e.jhat.value & SDL_HAT_RIGHT) ? 1.0f : 0.0f);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made up from the mouse
      const bool down = e.type == SDL_FINGERDOWN;
      int id = fingerId(e.tfinger.fingerId, down);
      if (!id) return true;
      // Screen coordinates run with y up, as the interface's do.
      Vec2 pos{e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_)};
      TouchPhase phase = down ? TouchPhase::Down : e.type == SDL_FINGERUP ? TouchPhase::Up : TouchPhase::Move;
      // With the default 1280 by 720 size, a finger that SDL reports at 0.5, 0.25 is queued at
      // 640, 540.
      system_.queueTouch(id, phase, pos);
      // Forgotten only once the lift has been queued. If SDL uses the same finger id for a later
      // touch, that touch gets a new number.
      if (phase == TouchPhase::Up) fingers_.erase(e.tfinger.fingerId);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace eng
