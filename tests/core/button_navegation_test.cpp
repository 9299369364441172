/*
 * Drives a list of buttons with scripted key and stick input and checks which one ends up
 * selected. The fixture builds the list, switches it on and runs frame 1; a test then schedules
 * input for later frames, and runTo steps the clock until it has been handled. The list keeps its
 * own index and a flag for a push in progress, while the selection belongs to the UI system, so
 * the two can drift apart and are checked separately. The last test needs no list, as its action
 * asset does not exist.
 */
#include "core/ButtonNavegation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/asset_file.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui_system.h"

namespace {

// A list of three buttons b0..b2 (top to bottom) driven by the keyboard arrows or a
// gamepad stick through the "movimento" action of tests/core/data/menu_actions.json.
struct ButtonList : testing::Test {
  eng::Runtime rt;
  eng::ScriptedInput script;
  ButtonNavegation* nav = nullptr;

  void SetUp() override {
    eng::assetfile::setRoot((std::filesystem::path(__FILE__).parent_path() / "data").string());
    script.attach();
    auto* canvas = rt.createObject("Canvas");
    canvas->addComponent<eng::ui::Canvas>();
    auto* menu = rt.createObject("menu", canvas);
    // Kept off until the asset name, direction and buttons are set, so that the component does not
    // start with them empty.
    menu->setActive(false);
    nav = menu->addComponent<ButtonNavegation>();
    nav->inputActions = "menu_actions";
    nav->Vertical = true;
    for (int i = 0; i < 3; ++i) {
      auto* go = rt.createObject("b" + std::to_string(i), canvas);
      go->transform().setLocalPosition({0, 100.0f - 60.0f * static_cast<float>(i), 0});
      go->addComponent<eng::ui::Image>();
      nav->buttons.push_back(go->addComponent<eng::ui::Button>());
    }
    menu->setActive(true);
    rt.step(1.0f / 60.0f);  // frame 1: start
  }
  // Does nothing if the frame has already been reached, so input must be scheduled ahead of the
  // current frame.
  void runTo(long long frame) {
    while (eng::Time::frameCount < frame) rt.step(1.0f / 60.0f);
  }
  std::string selected() const {
    eng::GameObject* s = eng::ui::selected();
    return s ? s->name : "none";
  }
};

TEST_F(ButtonList, HoldingDownMovesExactlyOneButton) {
  script.connect(2, "Gamepad");
  // The stick drifts further down while held: more performed events, one push.
  script.axis(3, "<Gamepad>/leftStick", 0, -0.6f).axis(4, "<Gamepad>/leftStick", 0, -1).axis(5, "<Gamepad>/leftStick", 0.2f, -1);
  // The stick is never let go, so at frame 20 the push flag is still set, and that one push has
  // moved the list from 0 to 1.
  runTo(20);
  EXPECT_EQ(selected(), "b1");
  EXPECT_EQ(nav->currentButton, 1);
  EXPECT_TRUE(nav->diressionalpress);
}

TEST_F(ButtonList, ReleaseAndPressMovesOneMoreAndWrapsAtTheEnds) {
  struct Push {
    const char* key;
    const char* expected;
  };
  const Push pushes[] = {
      {"<Keyboard>/downArrow", "b1"}, {"<Keyboard>/downArrow", "b2"},
      {"<Keyboard>/downArrow", "b0"},  // down from the last selects the first
      {"<Keyboard>/upArrow", "b2"},    // up from the first selects the last
      {"<Keyboard>/upArrow", "b1"},
      {"<Keyboard>/rightArrow", "b1"},  // across a vertical list: nothing moves
      {"<Keyboard>/upArrow", "b0"},
  };
  // Pushes are ten frames apart: the first is pressed at 2, released at 7 and checked at 10, and
  // the next begins at 12. The release in between is what allows another move.
  long long frame = 2;
  for (const Push& p : pushes) {
    script.press(frame, p.key).release(frame + 5, p.key);
    runTo(frame + 8);
    EXPECT_EQ(selected(), p.expected) << p.key << " at frame " << frame;
    EXPECT_FALSE(nav->diressionalpress) << "released";
    EXPECT_EQ(nav->movementInput, (eng::Vec2{0, 0}));
    frame += 10;
  }
}

TEST_F(ButtonList, AHorizontalListFollowsLeftAndRight) {
  // Changed after the list has started and still obeyed, so the direction is read when a push
  // arrives.
  nav->Vertical = false;
  script.press(2, "<Keyboard>/leftArrow").release(4, "<Keyboard>/leftArrow");
  runTo(6);
  EXPECT_EQ(selected(), "b2");
  script.press(7, "<Keyboard>/downArrow").release(9, "<Keyboard>/downArrow");
  runTo(11);
  EXPECT_EQ(selected(), "b2") << "up and down do nothing across a horizontal list";
  script.press(12, "<Keyboard>/rightArrow").release(14, "<Keyboard>/rightArrow");
  runTo(16);
  EXPECT_EQ(selected(), "b0");
}

TEST_F(ButtonList, APushAcrossTheListBringsTheSelectionBack) {
  script.press(2, "<Keyboard>/downArrow").release(4, "<Keyboard>/downArrow");
  runTo(6);
  ASSERT_EQ(selected(), "b1");
  nav->buttons[2]->select();  // the selection went elsewhere (a touch, another part)
  script.press(7, "<Keyboard>/rightArrow").release(9, "<Keyboard>/rightArrow");
  runTo(11);
  EXPECT_EQ(nav->currentButton, 1) << "across a vertical list nothing moves";
  EXPECT_EQ(selected(), "b1") << "but the current button is selected again";
}

TEST_F(ButtonList, AButtonThatIsGoneIsPassedOverQuietly) {
  // The list keeps three places after the button is destroyed. The first push stops on the empty
  // place 1 with nothing selected, and the second goes on to b2, without an error logged.
  eng::destroy(&nav->buttons[1]->gameObject());
  rt.step(1.0f / 60.0f);
  eng::LogCapture log;
  script.press(3, "<Keyboard>/downArrow").release(5, "<Keyboard>/downArrow");
  runTo(7);
  EXPECT_EQ(nav->currentButton, 1);
  EXPECT_EQ(selected(), "none");
  script.press(8, "<Keyboard>/downArrow").release(10, "<Keyboard>/downArrow");
  runTo(12);
  EXPECT_EQ(selected(), "b2");
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST(ButtonNavegationSetup, AMissingActionIsOneWarningAndNoNavigation) {
  eng::Runtime rt;
  eng::assetfile::setRoot((std::filesystem::path(__FILE__).parent_path() / "data").string());
  eng::LogCapture log;
  auto* nav = rt.createObject("menu")->addComponent<ButtonNavegation>();
  nav->inputActions = "no_such_asset";
  rt.stepFrames(2);
  EXPECT_EQ(nav->movmentAction, nullptr);
  EXPECT_EQ(log.count("ButtonNavegation on 'menu': no action \"movimento\" in 'no_such_asset'"), 1);
}

}  // namespace
