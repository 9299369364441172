/*
 * Checks when losing a gamepad opens the pause menu. Each test scripts a disconnect for a chosen
 * frame, steps the runtime up to it and counts how often AutoStopJoystick got the menu opened. The
 * count comes from a probe on the game controller's object, which also pauses the game, so one
 * loss affects how the next is treated.
 */
#include "core/AutoStopJoystick.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameState.h"
#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"

namespace {

// Stands in for the pause menu: answers "OpenMenu" as the menu does, stopping time.
class PauseMenuProbe : public eng::Behaviour {
  ENG_TYPE(PauseMenuProbe)
  int opened = 0;
  // Needs a live _GameController, as the state is written through its static instance.
  void OpenMenu() {
    ++opened;
    _GameController::instance->CurrentState = GameState::PAUSE;
    eng::Time::timeScale = 0;
  }
};

}  // namespace

// Registers the method under its name, so that it can be called by message.
ENG_REFLECT(PauseMenuProbe) { r.method("OpenMenu", &PauseMenuProbe::OpenMenu); }

namespace {

struct GamepadLoss : testing::Test {
  eng::Runtime rt;
  eng::ScriptedInput script;
  _GameController* game = nullptr;
  PauseMenuProbe* menu = nullptr;
  AutoStopJoystick* stopper = nullptr;

  void SetUp() override {
    script.attach();
    auto* root = rt.createObject("_GameController");
    game = root->addComponent<_GameController>();
    menu = root->addComponent<PauseMenuProbe>();
    stopper = rt.createObject("pads")->addComponent<AutoStopJoystick>();
    // All three devices arrive on frame 1, which the step below runs; tests therefore script from
    // frame 2 on.
    script.connect(1, "XInputController").connect(1, "DualShockGamepad").connect(1, "HID::Arcade Stick");
    rt.step(1.0f / 60.0f);
    game->CurrentState = GameState::GAMEPLAY;
  }
  // The probe leaves time stopped, and the time scale is shared beyond this fixture.
  void TearDown() override { eng::Time::timeScale = 1; }
  // The frame must lie ahead of the current one, or the loop runs nothing.
  void unplug(long long frame, const char* layout) {
    script.disconnect(frame, layout);
    while (eng::Time::frameCount < frame) rt.step(1.0f / 60.0f);
  }
};

TEST_F(GamepadLoss, OpensThePauseMenuOnlyDuringFreePlayAtNormalSpeed) {
  struct Case {
    const char* what;
    GameState state;
    float timeScale;
    const char* device;
    int opened;
  };
  const Case cases[] = {
      {"free play", GameState::GAMEPLAY, 1.0f, "XInputController", 1},
      {"scripted scene", GameState::CUTSCENE, 1.0f, "XInputController", 0},
      {"pause menu", GameState::PAUSE, 0.0f, "XInputController", 0},
      {"inventory", GameState::INVENTORY, 1.0f, "XInputController", 0},
      {"slow motion", GameState::GAMEPLAY, 0.5f, "XInputController", 0},
      {"a joystick that is no gamepad", GameState::GAMEPLAY, 1.0f, "HID::Arcade Stick", 0},
  };
  // Losses fall on frames 2, 4, 6 and so on, and each device returns on the odd frame between.
  long long frame = 2;
  for (const Case& c : cases) {
    menu->opened = 0;
    game->CurrentState = c.state;
    eng::Time::timeScale = c.timeScale;
    unplug(frame, c.device);
    EXPECT_EQ(menu->opened, c.opened) << c.what;
    script.connect(frame + 1, c.device);  // back for the next case
    frame += 2;
  }
}

TEST_F(GamepadLoss, TwoPadsLostOneAfterTheOtherOpenTheMenuOnce) {
  // The first loss pauses the game, so the second no longer meets free play.
  unplug(2, "XInputController");
  unplug(3, "DualShockGamepad");
  EXPECT_EQ(menu->opened, 1);
  EXPECT_EQ(game->CurrentState, GameState::PAUSE);
}

TEST_F(GamepadLoss, ListensOnlyWhileEnabled) {
  stopper->setEnabled(false);
  unplug(2, "XInputController");
  EXPECT_EQ(menu->opened, 0);
  stopper->setEnabled(true);
  // The first pad is still unplugged, so the second one is used.
  unplug(3, "DualShockGamepad");
  EXPECT_EQ(menu->opened, 1) << "once, not once per time it was enabled";
}

TEST_F(GamepadLoss, WithoutAPauseMenuOrAControllerNothingHappens) {
  eng::LogCapture log;
  eng::destroy(menu);
  // This step lets the destruction take effect and uses up frame 2, hence the loss on frame 3; the
  // later pair uses 4 and 5.
  rt.step(1.0f / 60.0f);
  unplug(3, "XInputController");
  EXPECT_EQ(game->CurrentState, GameState::GAMEPLAY) << "no pause menu answered";
  eng::destroy(&game->gameObject());
  rt.step(1.0f / 60.0f);
  unplug(5, "DualShockGamepad");
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
