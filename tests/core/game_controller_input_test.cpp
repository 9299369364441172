#include <gtest/gtest.h>

#include <string>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "tests/engine/temp_dir.h"

namespace {

// One step is 1/60 s, which turns the frame counts below into time: 30 frames are 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// The controller's five actions, on keys and the left stick.
constexpr const char* kActions = R"({"name": "InputController", "maps": [{"name": "jogador",
  "actions": [
    {"name": "movimento", "type": "Value", "expectedControlType": "Vector2"},
    {"name": "menu"}, {"name": "map"}, {"name": "confirm"}, {"name": "cancel"}],
  "bindings": [
    {"name": "setas", "id": "00000000-0000-0000-0000-000000000001", "path": "2DVector", "action": "movimento", "isComposite": true},
    {"name": "up", "id": "00000000-0000-0000-0000-000000000002", "path": "<Keyboard>/upArrow", "action": "movimento", "isPartOfComposite": true},
    {"name": "down", "id": "00000000-0000-0000-0000-000000000003", "path": "<Keyboard>/downArrow", "action": "movimento", "isPartOfComposite": true},
    {"name": "left", "id": "00000000-0000-0000-0000-000000000004", "path": "<Keyboard>/leftArrow", "action": "movimento", "isPartOfComposite": true},
    {"name": "right", "id": "00000000-0000-0000-0000-000000000005", "path": "<Keyboard>/rightArrow", "action": "movimento", "isPartOfComposite": true},
    {"id": "00000000-0000-0000-0000-000000000006", "path": "<Gamepad>/leftStick", "action": "movimento"},
    {"id": "00000000-0000-0000-0000-000000000007", "path": "<Keyboard>/escape", "action": "menu"},
    {"id": "00000000-0000-0000-0000-000000000008", "path": "<Keyboard>/m", "action": "map"},
    {"id": "00000000-0000-0000-0000-000000000009", "path": "<Keyboard>/enter", "action": "confirm"},
    {"id": "00000000-0000-0000-0000-00000000000a", "path": "<Keyboard>/backspace", "action": "cancel"}]}]})";

// Stands in for the menu screens and the speaking scene: counts what the controller asks.
class MenuStandIn : public eng::Behaviour {
  ENG_TYPE(MenuStandIn)
  int forward = 0, backward = 0, opened = 0, maps = 0, pages = 0;
  // Counting, rather than setting a flag, lets a test tell one request from a repeated one.
  void toquefrente() { ++forward; }
  void toquetras() { ++backward; }
  void OpenMenu() { ++opened; }
  void abrirMapa() { ++maps; }
  void nextdiag() { ++pages; }
};

}  // namespace

// The controller knows nothing of this class and reaches the methods by these strings. A string
// that no longer matches the controller's request would leave its counter at 0.
ENG_REFLECT(MenuStandIn) {
  r.method("toquefrente", &MenuStandIn::toquefrente);
  r.method("toquetras", &MenuStandIn::toquetras);
  r.method("OpenMenu", &MenuStandIn::OpenMenu);
  r.method("abrirMapa", &MenuStandIn::abrirMapa);
  r.method("nextdiag", &MenuStandIn::nextdiag);
}

namespace {

class ControllerInputTest : public testing::Test {
 protected:
  testutil::TempAssets assets;
  eng::Runtime runtime;
  eng::ScriptedInput script;
  eng::GameObject* root = nullptr;
  _GameController* gc = nullptr;
  MenuStandIn* menus = nullptr;

  // The asset is on disk before the controller is created, so it is there whenever the controller
  // looks for it. The closing step lets start-up finish; tests may then use the actions at once.
  ControllerInputTest() {
    assets.write("InputController.json", kActions);
    root = runtime.createObject("_GameController");
    gc = root->addComponent<_GameController>();
    menus = root->addComponent<MenuStandIn>();
    script.attach(eng::InputSystem::get());
    runtime.stepFrames(1, kFrame);
  }
  // Number of the frame the next step will run. An event queued for frame() arrives with the next
  // frames() call, one for frame() + 1 a step later.
  long long frame() const { return eng::Time::frameCount + 1; }
  void frames(int n) { runtime.stepFrames(n, kFrame); }
};

TEST_F(ControllerInputTest, WiresAndEnablesItsFiveActions) {
  for (eng::InputAction* a : {gc->movmentAction, gc->cancelAction, gc->menuAction, gc->mapAction, gc->confirm}) {
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->enabled()) << a->name();
  }
  // The asset names no attack action, so this pointer stays null while the other five are set.
  EXPECT_EQ(gc->attackAction, nullptr);
}

TEST_F(ControllerInputTest, AHeldKeyStepsOnceAndAStickShortOfItsEndNever) {
  script.press(frame(), "<Keyboard>/rightArrow");
  // Half a second of holding still gives one step, because the first full push sets m_isAxisInUse
  // and further input is ignored until release.
  frames(30);
  EXPECT_EQ(menus->forward, 1);
  script.release(frame(), "<Keyboard>/rightArrow");
  frames(2);
  EXPECT_FALSE(gc->m_isAxisInUse);
  script.press(frame(), "<Keyboard>/rightArrow");
  frames(2);
  EXPECT_EQ(menus->forward, 2);
  script.release(frame(), "<Keyboard>/rightArrow");
  script.connect(frame(), "XInputController");
  // The pad connects one frame before its stick moves, so the device exists when the axis event
  // arrives. A value of 0.7 reaches movementInput but is short of a full push, so forward stays at
  // 2.
  script.axis(frame() + 1, "<Gamepad>/leftStick", 0.7f, 0);
  frames(10);
  EXPECT_EQ(menus->forward, 2);
  EXPECT_GT(gc->movementInput.x, 0.5f);
  // The stick goes from 0.7 straight to -1 without passing the centre. That still counts as a
  // step, since 0.7 never set m_isAxisInUse.
  script.axis(frame(), "<Gamepad>/leftStick", -1, 0);
  frames(2);
  EXPECT_EQ(menus->backward, 1);
}

TEST_F(ControllerInputTest, MenuReleaseOpensThePauseMenuOnlyInFreePlayAtNormalSpeed) {
  struct Case {
    GameState state;
    float scale;
    int opens;
  };
  // The second row changes only the time scale and the third only the state, so each condition is
  // shown to block the menu by itself.
  const Case cases[] = {{GameState::GAMEPLAY, 1.0f, 1}, {GameState::GAMEPLAY, 0.5f, 0}, {GameState::CUTSCENE, 1.0f, 0}};
  for (const Case& c : cases) {
    menus->opened = 0;
    gc->CurrentState = c.state;
    eng::Time::timeScale = c.scale;
    script.press(frame(), "<Keyboard>/escape");
    frames(3);
    EXPECT_EQ(menus->opened, 0) << "the menu acts on release";
    script.release(frame(), "<Keyboard>/escape");
    frames(2);
    EXPECT_EQ(menus->opened, c.opens) << static_cast<int>(c.state) << " at " << c.scale;
  }
}

TEST_F(ControllerInputTest, MapPressTogglesTheMap) {
  script.press(frame(), "<Keyboard>/m");
  // The key is still down on the second frame; a request repeated while it is held would make the
  // count 2.
  frames(2);
  EXPECT_EQ(menus->maps, 1);
}

TEST_F(ControllerInputTest, ConfirmReleasePagesTheDialogueOnlyWhileTheBoxIsShown) {
  auto* box = runtime.createObject("hudchat");
  gc->hudchat = box;
  gc->cutscene = menus;
  eng::LogCapture log;
  for (bool shown : {true, false}) {
    box->setActive(shown);
    script.press(frame(), "<Keyboard>/enter");
    // Press and release fall on successive frames, because confirm acts on the release. The three
    // steps cover both with one to spare.
    script.release(frame() + 1, "<Keyboard>/enter");
    frames(3);
  }
  // Two confirms gave one page: the second came while the box was inactive.
  EXPECT_EQ(menus->pages, 1);
  EXPECT_EQ(log.count("proximo texto"), 1);
  // Now the box is shown but no scene is set, so the confirm has nothing to page and the total
  // stays at 1.
  gc->cutscene = nullptr;
  box->setActive(true);
  script.press(frame(), "<Keyboard>/enter");
  script.release(frame() + 1, "<Keyboard>/enter");
  frames(3);
  EXPECT_EQ(menus->pages, 1);
}

// Touch pages as confirm does: only the speaking scene, only while its box is shown
// (a boss's entrance claims the box before it shows it).
TEST_F(ControllerInputTest, TouchInteractPagesTheSpeakingSceneOnlyWhileItsBoxIsShown) {
  auto* box = runtime.createObject("hudchat");
  struct Case {
    bool boxSet, shown, scene;
    int pages;
  };
  // The first row meets all three conditions; every other row breaks at least one and must page
  // nothing.
  const Case cases[] = {{true, true, true, 1}, {true, false, true, 0}, {false, false, true, 0}, {true, true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.boxSet << " shown " << c.shown << " scene " << c.scene);
    eng::LogCapture log;
    menus->pages = 0;
    gc->hudchat = c.boxSet ? box : nullptr;
    box->setActive(c.shown);
    gc->cutscene = c.scene ? menus : nullptr;
    gc->touchinterage();
    // The call logs its own name even when nothing is paged, while the second message goes with an
    // actual page turn.
    EXPECT_TRUE(log.contains("touchinterage"));
    EXPECT_EQ(log.contains("nextdiag touch"), c.pages == 1);
    EXPECT_EQ(menus->pages, c.pages);
  }
}

TEST_F(ControllerInputTest, RumbleWithoutAPadOnlyWarns) {
  eng::LogCapture log;
  // The last argument is the length in seconds. This warning is given for each call, not once per
  // run, hence the count of 2.
  gc->StartVibration(0.5f, 100, 0.5f, 200, 0.5f);
  gc->StartVibration(0.5f, 100, 0.5f, 200, 0.5f);
  EXPECT_EQ(log.count("Nenhum controle de Xbox conectado!"), 2);
  EXPECT_EQ(gc->routineCount("vibracao"), 0);
  gc->PararVibracao();  // nothing to stop
}

TEST_F(ControllerInputTest, RumbleLastsItsTimeInGameTime) {
  eng::InputDevice* pad = eng::InputSystem::get().addDevice("XInputController");
  ASSERT_NE(pad, nullptr);
  struct Case {
    float scale;
    int frames;  // real frames of 1/60 s the rumble lasts: 0.5 s of game time
  };
  // At scale 0.2, half a second of game time takes 0.5 / 0.2 = 2.5 real seconds, which is 150
  // frames.
  const Case cases[] = {{1.0f, 30}, {0.2f, 150}, {0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    eng::Time::timeScale = c.scale;
    gc->StartVibration(0.5f, 100, 0.5f, 200, 0.5f);
    if (c.frames == 0) {
      EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), 0.0f) << "time stopped: its stop would never come";
      EXPECT_EQ(gc->routineCount("vibracao"), 0);
      continue;
    }
    EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(pad->highMotorSpeed(), 0.5f);
    // Three frames of slack on either side absorb rounding: at scale 1 the motors are read after
    // 27 frames and again after 33, around the due 30.
    frames(c.frames - 3);
    EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), 0.5f);
    frames(6);
    EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(pad->highMotorSpeed(), 0.0f);
  }
}

TEST_F(ControllerInputTest, StoppingTimeStopsEveryMotorAtOnce) {
  eng::InputDevice* first = eng::InputSystem::get().addDevice("XInputController");
  gc->StartVibration(0.5f, 100, 0.5f, 200, 2.0f);
  eng::InputDevice* second = eng::InputSystem::get().addDevice("DualShockGamepad");  // now the current pad
  gc->StartVibration(0.8f, 100, 0.8f, 200, 2.0f);
  frames(5);
  // A rumble goes to the pad that is current when it starts, so the later call with 0.8 leaves the
  // first pad at 0.5.
  ASSERT_FLOAT_EQ(first->lowMotorSpeed(), 0.5f);
  eng::Time::timeScale = 0;  // a menu opens
  // One frame is enough for the controller to notice the zero scale, and it must silence the older
  // pad as well as the current one.
  frames(1);
  EXPECT_FLOAT_EQ(first->lowMotorSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(second->lowMotorSpeed(), 0.0f);
  EXPECT_EQ(gc->routineCount("vibracao"), 0) << "the stops still waiting go too";
  eng::Time::timeScale = 1;
  gc->StartVibration(0.5f, 100, 0.5f, 200, 1.0f);
  // 40 frames are about 0.67 s, inside the new rumble's 1 s.
  frames(40);
  EXPECT_FLOAT_EQ(second->lowMotorSpeed(), 0.5f) << "no stale stop ends a new rumble";
}

TEST_F(ControllerInputTest, AnEarlierStopEndsALaterRumble) {
  eng::InputDevice* pad = eng::InputSystem::get().addDevice("XInputController");
  // This stop is due after 0.2 s, 12 frames. The second rumble starts at frame 6 and would run to
  // 1.1 s, yet at frame 18 the motor is off: a new rumble does not cancel a stop already waiting.
  gc->StartVibration(0.3f, 0, 0, 0, 0.2f);
  frames(6);
  gc->StartVibration(0.8f, 0, 0, 0, 1.0f);
  frames(12);
  EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), 0.0f);
}

TEST_F(ControllerInputTest, EveryMotorStopsWhenThePlaySceneUnloads) {
  eng::InputDevice* pad = eng::InputSystem::get().addDevice("XInputController");
  gc->StartVibration(0.5f, 100, 0.5f, 200, 6.0f);
  frames(2);
  // The 6 s rumble is far from over, so the zero speeds below come from the controller's removal
  // and not from its timer.
  runtime.destroy(root);
  frames(1);
  EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(pad->highMotorSpeed(), 0.0f);
}

TEST_F(ControllerInputTest, RumbleStopsWhenTheControllerIsSwitchedOff) {
  eng::InputDevice* pad = eng::InputSystem::get().addDevice("XInputController");
  gc->StartVibration(0.5f, 100, 0.5f, 200, 6.0f);
  // The motor is read without another step, so the stop has to happen inside setActive itself.
  root->setActive(false);  // its stop routine ends with it
  EXPECT_FLOAT_EQ(pad->lowMotorSpeed(), 0.0f);
}

}  // namespace
