// Devices: the device list and change events, the current gamepad and rumble, touch
// fingers and the user-interface query.
#include <gtest/gtest.h>

#include "tests/engine/input/input_fixture.h"

using input_test::InputFixture;
using Lines = std::vector<std::string>;

namespace {

class DeviceWatcher : public eng::Behaviour {
  ENG_TYPE(DeviceWatcher)
  Lines seen;
  void start() override {
    eng::InputSystem::get().onDeviceChange(this, [this](eng::InputDevice& d, eng::DeviceChange c) {
      seen.push_back(std::to_string(eng::Time::frameCount) + " " + d.name() + " " + eng::deviceChangeName(c));
    });
  }
};

class FingerWatcher : public eng::Behaviour {
  ENG_TYPE(FingerWatcher)
  Lines seen;
  void awake() override {
    auto& in = eng::InputSystem::get();
    in.enableMultiTouch();
    auto record = [this](const char* what) {
      return [this, what](const eng::Finger& f) {
        eng::GameObject* hit = eng::InputSystem::get().uiElementAt(f.screenPosition);
        seen.push_back(eng::str(what, " ", f.id, " ", f.screenPosition.x, ",", f.screenPosition.y, " on ",
                                hit ? hit->name : "nothing"));
      };
    };
    in.onFingerDown(this, record("down"));
    in.onFingerUp(this, record("up"));
  }
};

// Two interface elements: "left" covers x < 100, "top" covers y < 50 and lies above it.
class TwoButtons : public eng::UiHitTester {
 public:
  eng::GameObject* left = nullptr;
  eng::GameObject* top = nullptr;
  eng::GameObject* topmostAt(eng::Vec2 p) override {
    if (p.y < 50) return top;
    if (p.x < 100) return left;
    return nullptr;
  }
};

}  // namespace

ENG_REFLECT(DeviceWatcher) { (void)r; }
ENG_REFLECT(FingerWatcher) { (void)r; }

TEST_F(InputFixture, DeviceListAndChanges) {
  auto* watcher = rt.createObject("watcher")->addComponent<DeviceWatcher>();
  listen({"pular"});
  play("2 connect XInputController \"Xbox Wireless Controller\"\n"
       "3 press <XInputController>/buttonSouth\n"
       "4 disconnect XInputController\n"
       "6 connect XInputController \"Xbox Wireless Controller\"\n"
       "7 connect HID::QIXIONG Wire PS4 Controller\n");
  runTo(3);
  ASSERT_EQ(input().devices().size(), 3u);
  eng::InputDevice* pad = input().devices()[2];
  EXPECT_EQ(pad->name(), "Xbox Wireless Controller");
  EXPECT_EQ(pad->families(), (std::vector<std::string>{"XInputController", "Gamepad"}));
  EXPECT_EQ(input().keyboard()->name(), "Keyboard");
  const int padId = pad->id();
  runTo(7);
  // The pad held "pular" when it went: the action is cancelled before anyone hears of the loss.
  EXPECT_EQ(take(), (Lines{"3 started pular (1,0) <XInputController>/buttonSouth",
                           "3 performed pular (1,0) <XInputController>/buttonSouth",
                           "4 cancelled pular (0,0) <XInputController>/buttonSouth"}));
  EXPECT_EQ(watcher->seen, (Lines{"2 Xbox Wireless Controller added", "4 Xbox Wireless Controller disconnected",
                                  "6 Xbox Wireless Controller reconnected", "7 QIXIONG Wire PS4 Controller added"}));
  EXPECT_EQ(input().findDevice("XInputController")->id(), padId);
  EXPECT_EQ(input().findDevice("Joystick")->layout(), "HID::QIXIONG Wire PS4 Controller");

  input().removeDevice(padId);
  runTo(8);
  EXPECT_EQ(watcher->seen.back(), "8 Xbox Wireless Controller removed");
  EXPECT_EQ(input().device(padId), nullptr);

  eng::destroy(&watcher->gameObject());
  runTo(9);
  input().addDevice("Gamepad");
  runTo(10);  // the watcher is gone: nothing reaches it (ASan would tell)
}

TEST_F(InputFixture, CurrentGamepadAndRumble) {
  EXPECT_EQ(input().currentGamepad(), nullptr);
  eng::InputDevice* xbox = input().addDevice("XInputController");
  eng::InputDevice* ps4 = input().addDevice("DualShockGamepad");
  EXPECT_EQ(input().currentGamepad(), ps4);
  input().queueButton(xbox->id(), "buttonWest", 1);
  runTo(1);
  EXPECT_EQ(input().currentGamepad(), xbox);  // used last

  std::vector<std::pair<float, float>> sent;
  xbox->motorSink = [&](eng::InputDevice& d) { sent.emplace_back(d.lowMotorSpeed(), d.highMotorSpeed()); };
  xbox->setMotorSpeeds(0.5f, 0.5f);
  xbox->setMotorSpeeds(0.5f, 0.5f);  // no change, nothing sent
  xbox->setMotorSpeeds(2, -1);       // clamped
  EXPECT_EQ(sent, (std::vector<std::pair<float, float>>{{0.5f, 0.5f}, {1, 0}}));
  input().keyboard()->setMotorSpeeds(1, 1);
  EXPECT_EQ(input().keyboard()->lowMotorSpeed(), 0);

  input().disconnectDevice(xbox->id());
  EXPECT_EQ(sent.back(), (std::pair<float, float>{0, 0}));  // a pad that goes stops rumbling
  EXPECT_EQ(input().currentGamepad(), ps4);
  input().disconnectDevice(ps4->id());
  EXPECT_EQ(input().currentGamepad(), nullptr);
  EXPECT_EQ(input().disconnectedDevices().size(), 2u);
}

// Fingers go down and up one by one with screen positions; the interface query says what
// is topmost there. Finger callbacks need multi-finger tracking switched on.
TEST_F(InputFixture, TouchFingers) {
  TwoButtons buttons;
  buttons.left = rt.createObject("left");
  buttons.top = rt.createObject("top");
  input().setUiHitTester(&buttons);
  listen({"confirm"});
  play("2 touch 1 down 20 200\n3 touch 2 down 500 20\n4 touch 1 move 300 200\n5 touch 1 up 300 200\n"
       "6 touch 2 up 20 20\n");
  runTo(1);
  auto* watcher = rt.createObject("fingers")->addComponent<FingerWatcher>();
  runTo(6);
  EXPECT_EQ(watcher->seen, (Lines{"down 1 20,200 on left", "down 2 500,20 on top", "up 1 300,200 on nothing",
                                  "up 2 20,20 on top"}));
  // The touchscreen's press drives actions too: down with the first finger, up with the last.
  EXPECT_EQ(take(), (Lines{"2 started confirm (1,0) <Touchscreen>/Press", "2 performed confirm (1,0) <Touchscreen>/Press",
                           "6 cancelled confirm (0,0) <Touchscreen>/Press"}));
  EXPECT_TRUE(input().activeFingers().empty());
  EXPECT_EQ(input().touchscreen()->name(), "Touchscreen");

  input().disableMultiTouch();
  play("8 touch 3 down 20 200\n9 touch 3 up 20 200");
  runTo(9);
  EXPECT_EQ(watcher->seen.size(), 4u);
  input().setUiHitTester(nullptr);
  EXPECT_EQ(input().uiElementAt({20, 200}), nullptr);
}

// The old "Vertical" button: down on the frame an up or down control goes down.
TEST_F(InputFixture, LegacyVerticalButton) {
  play("2 press <Keyboard>/w\n4 connect Gamepad\n5 axis <Gamepad>/leftStick 0 -1\n6 press <Keyboard>/d\n");
  std::vector<long long> vertical, horizontal;
  for (long long f = 1; f <= 7; ++f) {
    runTo(f);
    if (input().legacyButtonDown("Vertical")) vertical.push_back(f);
    if (input().legacyButtonDown("Horizontal")) horizontal.push_back(f);
  }
  EXPECT_EQ(vertical, (std::vector<long long>{2, 5}));
  EXPECT_EQ(horizontal, (std::vector<long long>{6}));
}
