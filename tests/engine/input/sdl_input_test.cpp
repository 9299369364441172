// The SDL2 source: SDL events in, control changes and touches out.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/sdl_input.h"
#include "tests/engine/input/input_fixture.h"

using input_test::InputFixture;
using Lines = std::vector<std::string>;

namespace {
// These helpers fill in events by hand, and the tests pass them straight to handleEvent, so no
// window or real device is needed.
SDL_Event key(Uint32 type, SDL_Scancode sc, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// which tells a real mouse from SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it makes from
// touches.
SDL_Event mouseButton(Uint32 type, Uint32 which) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  return e;
}
// x and y are fractions of the window, 0 to 1, with y growing downwards as SDL reports them.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
}  // namespace

TEST(SdlInput, ControllerTypesGiveFamilies) {
  EXPECT_STREQ(eng::SdlInputSource::layoutForControllerType(SDL_CONTROLLER_TYPE_XBOX360), "XInputController");
  EXPECT_STREQ(eng::SdlInputSource::layoutForControllerType(SDL_CONTROLLER_TYPE_XBOXONE), "XInputController");
  EXPECT_STREQ(eng::SdlInputSource::layoutForControllerType(SDL_CONTROLLER_TYPE_PS4), "DualShockGamepad");
  EXPECT_STREQ(eng::SdlInputSource::layoutForControllerType(SDL_CONTROLLER_TYPE_PS5), "DualSenseGamepadHID");
  EXPECT_STREQ(eng::SdlInputSource::layoutForControllerType(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO),
               "SwitchProControllerHID");
  // A type with no family of its own falls back to the plain layout.
  EXPECT_STREQ(eng::SdlInputSource::layoutForControllerType(SDL_CONTROLLER_TYPE_VIRTUAL), "Gamepad");
  // Every key name the source can produce is a key the keyboard knows.
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    // Scancodes without a name give null and are skipped. The name is lowered first because
    // controls are looked up in lower case.
    if (const char* k = eng::SdlInputSource::keyName(sc)) {
      EXPECT_TRUE(eng::kindHasControl(eng::DeviceKind::Keyboard, eng::toLowerAscii(k))) << k;
    }
  }
  // The loop would still pass if two valid names were swapped; these two checks pin the name to
  // its key.
  EXPECT_STREQ(eng::SdlInputSource::keyName(SDL_SCANCODE_LALT), "leftAlt");
  EXPECT_STREQ(eng::SdlInputSource::keyName(SDL_SCANCODE_RETURN), "enter");
}

TEST_F(InputFixture, SdlKeysMouseAndFingers) {
  eng::SdlInputSource sdl(input());
  // Finger positions are scaled by this size: 0.5 of 800 gives x 400, and 0.25 from the top of 600
  // gives y 450 from the bottom.
  sdl.setScreenSize(800, 600);
  listen({"pular", "mouseClick"});
  input().enableMultiTouch();
  Lines fingers;
  input().onFingerDown(nullptr, [&](const eng::Finger& f) {
    fingers.push_back(eng::str("down ", f.id, " ", f.screenPosition.x, ",", f.screenPosition.y));
  });
  input().onFingerUp(nullptr, [&](const eng::Finger& f) { fingers.push_back(eng::str("up ", f.id)); });

  // An event handed over between two steps takes effect in the next one: given at frame 0, this
  // press is logged at frame 1.
  EXPECT_TRUE(sdl.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)));
  runTo(1);
  sdl.handleEvent(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
  // Were the repeat taken as a press, pular would start again at frame 2, where only the cancel is
  // expected.
  sdl.handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));  // a repeat is no new press
  runTo(2);
  // Neither of these two may leave a trace: the expected lists have no click at frame 3 and just
  // one finger down.
  sdl.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID));  // made up from a touch
  sdl.handleEvent(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 1, 0.1f, 0.1f));  // made up from the mouse
  runTo(3);
  sdl.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0));
  // SDL's finger id can be any large number; the callbacks report it as finger 1, and the matching
  // up event must find that same finger.
  sdl.handleEvent(finger(SDL_FINGERDOWN, 7, 123456789, 0.5f, 0.25f));
  runTo(4);
  sdl.handleEvent(finger(SDL_FINGERUP, 7, 123456789, 0.5f, 0.25f));
  runTo(5);
  EXPECT_EQ(take(), (Lines{"1 started pular (1,0) <Keyboard>/space", "1 performed pular (1,0) <Keyboard>/space",
                           "2 cancelled pular (0,0) <Keyboard>/space", "4 started mouseClick (1,0) <Mouse>/leftButton",
                           "4 performed mouseClick (1,0) <Mouse>/leftButton"}));
  EXPECT_EQ(fingers, (Lines{"down 1 400,450", "up 1"})) << "screen coordinates run with y up";
  SDL_Event other{};
  other.type = SDL_WINDOWEVENT;
  // False tells the caller that the source had no use for the event.
  EXPECT_FALSE(sdl.handleEvent(other));
}

// A virtual SDL game controller, opened and read like a real one.
TEST_F(InputFixture, SdlVirtualGameController) {
  // A machine without controller support skips the test instead of failing it.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // The pad gets every standard axis and button, so the SDL_CONTROLLER_ constants can serve
  // directly as indices below.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test Pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    // SDL counts subsystem starts, so this way out must give back the one taken above.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    GTEST_SKIP() << SDL_GetError();
  }
  {
    // The enclosing block destroys the source, and with it its use of SDL, before the subsystem is
    // shut down.
    eng::SdlInputSource sdl(input());
    listen({"repair"});
    // Moves whatever SDL has queued into the source; the input system shows the result after the
    // next step.
    auto pump = [&] {
      SDL_PumpEvents();
      SDL_Event e;
      while (SDL_PollEvent(&e)) sdl.handleEvent(e);
    };
    pump();
    sdl.pollControllers();  // opens it if the added event was not seen
    runTo(1);
    eng::InputDevice* pad = input().findDevice("Gamepad");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->name(), "Test Pad");
    EXPECT_EQ(input().currentGamepad(), pad);
    // Looks the pad up by instance id, which stays fixed while device indices can shift. SDL finds
    // only joysticks that are open, so a non-null result also shows that the source opened it.
    SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(js, nullptr);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The two setters only store the new state; this update applies it and queues the events that
    // pump then delivers.
    SDL_JoystickUpdate();
    pump();
    runTo(2);
    EXPECT_EQ(take(), (Lines{"2 started repair (1,0) <Gamepad>/rightShoulder",
                             "2 performed repair (1,0) <Gamepad>/rightShoulder"}));
    // 32767 is the top of SDL's axis range and must arrive as exactly 1. The stick adds no line to
    // the log because only repair is listened to.
    EXPECT_EQ(pad->readVec2("leftstick").x, 1.0f);
    pad->setMotorSpeeds(0.5f, 0.5f);  // reaches SDL without error on a virtual pad
    // The shoulder button is still held when the pad goes away, so the loss itself has to cancel
    // the action at frame 3. The device object stays readable afterwards and reports that it is
    // disconnected.
    SDL_JoystickDetachVirtual(index);
    pump();
    runTo(3);
    EXPECT_FALSE(pad->connected());
    EXPECT_EQ(take(), (Lines{"3 cancelled repair (0,0) <Gamepad>/rightShoulder"}));
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
