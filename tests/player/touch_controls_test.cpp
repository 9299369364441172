// The touch panel: multi-finger buttons, the legacy pad sides and the check that shows
// the grab and dash buttons.
#include <gtest/gtest.h>

#include <string>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "player/InputCheck.h"
#include "player/UIButtonTouch.h"
#include "player/touch.h"
#include "tests/player/player_rig.h"

namespace player_test {
namespace {

using eng::TouchPhase;
using eng::Vec2;

// Counts the calls a button makes.
class TouchCallCounter : public eng::Behaviour {
  ENG_TYPE(TouchCallCounter)
  int pressed = 0;
  int released = 0;
  void down() { ++pressed; }
  void up() { ++released; }
};

}  // namespace

ENG_REFLECT(TouchCallCounter) {
  r.method("down", &TouchCallCounter::down);
  r.method("up", &TouchCallCounter::up);
}

namespace {

// A screen canvas of the window's size: canvas (0, 0) is the screen's centre (640, 360).
struct TouchPanel : testing::Test {
  eng::Runtime rt;
  eng::GameObject* canvas = nullptr;
  TouchPanel() {
    canvas = rt.createObject("paneltouch");
    canvas->addComponent<eng::ui::Canvas>();
  }
  eng::ui::Image* element(const std::string& name, Vec2 at, Vec2 size) {
    eng::GameObject* go = rt.createObject(name, canvas);
    go->transform().setLocalPosition(at);
    auto* img = go->addComponent<eng::ui::Image>();
    img->size = size;
    return img;
  }
  // A button at canvas position `at` whose calls reach its own counter.
  TouchCallCounter* button(const std::string& name, Vec2 at) {
    eng::ui::Image* img = element(name, at, {100, 100});
    auto* counter = img->gameObject().addComponent<TouchCallCounter>();
    auto* b = img->gameObject().addComponent<UIButtonTouch>();
    b->ButtonPressed.emplace_back().method = "down";
    b->ButtonReleased.emplace_back().method = "up";
    return counter;
  }
  void finger(int id, TouchPhase phase, Vec2 canvasAt) {
    eng::InputSystem::get().queueTouch(id, phase, {canvasAt.x + 640, canvasAt.y + 360});
    rt.step(1.0f / 60);
  }
};

TEST_F(TouchPanel, AFingerPressesWhereTheButtonIsTopmostAndReleasesWhereverItLifts) {
  TouchCallCounter* a = button("a", {-300, 0});
  rt.step(1.0f / 60);
  EXPECT_TRUE(eng::InputSystem::get().multiTouchEnabled());

  // Down on the button, slid off, lifted elsewhere: pressed, then released.
  finger(1, TouchPhase::Down, {-300, 0});
  finger(1, TouchPhase::Move, {0, 0});
  EXPECT_EQ(a->released, 0) << "sliding off is no release";
  finger(1, TouchPhase::Up, {0, 0});
  EXPECT_EQ(a->pressed, 1);
  EXPECT_EQ(a->released, 1);

  // Down and up on the button: one release, not two.
  finger(2, TouchPhase::Down, {-300, 0});
  finger(2, TouchPhase::Up, {-300, 0});
  EXPECT_EQ(a->pressed, 2);
  EXPECT_EQ(a->released, 2);

  // Down elsewhere, lifted over the button: only the release.
  finger(3, TouchPhase::Down, {0, 0});
  finger(3, TouchPhase::Up, {-300, 0});
  EXPECT_EQ(a->pressed, 2);
  EXPECT_EQ(a->released, 3);

  // Covered by another element: nothing.
  element("cover", {-300, 0}, {50, 50});
  finger(4, TouchPhase::Down, {-300, 0});
  finger(4, TouchPhase::Up, {-300, 0});
  EXPECT_EQ(a->pressed, 2);
  EXPECT_EQ(a->released, 3);
}

TEST_F(TouchPanel, SeveralButtonsAreHeldAtOnce) {
  TouchCallCounter* left = button("left", {-300, 0});
  TouchCallCounter* jump = button("jump", {300, 0});
  rt.step(1.0f / 60);
  finger(1, TouchPhase::Down, {-300, 0});
  finger(2, TouchPhase::Down, {300, 0});
  EXPECT_EQ(left->pressed, 1);
  EXPECT_EQ(jump->pressed, 1);
  // Each lift lets go of its own finger's button only, wherever it lifts.
  finger(2, TouchPhase::Move, {0, 200});
  finger(2, TouchPhase::Up, {0, 200});
  EXPECT_EQ(jump->released, 1);
  EXPECT_EQ(left->released, 0);
  finger(1, TouchPhase::Up, {-300, 0});
  EXPECT_EQ(left->released, 1);
  EXPECT_EQ(jump->released, 1);
}

TEST_F(TouchPanel, AButtonReEnabledFiresOncePerFingerAndNotWhileDisabled) {
  TouchCallCounter* a = button("a", {0, 0});
  auto* b = a->gameObject().getComponent<UIButtonTouch>();
  rt.step(1.0f / 60);
  b->setEnabled(false);
  finger(1, TouchPhase::Down, {0, 0});
  EXPECT_EQ(a->pressed, 0);
  finger(1, TouchPhase::Up, {0, 0});
  b->setEnabled(true);
  b->setEnabled(false);
  b->setEnabled(true);
  finger(2, TouchPhase::Down, {0, 0});
  EXPECT_EQ(a->pressed, 1);
}

// A button switched off under a finger (its panel hidden mid-press) lets go at once, so
// the player does not run on with no lift ever reaching it.
TEST_F(TouchPanel, AButtonSwitchedOffUnderAFingerReleases) {
  TouchCallCounter* a = button("a", {0, 0});
  auto* b = a->gameObject().getComponent<UIButtonTouch>();
  rt.step(1.0f / 60);
  finger(1, TouchPhase::Down, {0, 0});
  b->setEnabled(false);
  EXPECT_EQ(a->released, 1);
  finger(1, TouchPhase::Up, {0, 0});
  EXPECT_EQ(a->released, 1) << "the later lift reaches nothing";
  b->setEnabled(true);
  b->setEnabled(false);
  EXPECT_EQ(a->released, 1) << "nothing held, nothing released";
}

// ---- the legacy pad side ----

TEST(TouchPadSide, PointerOverASideSetsThePlayersInputThatWay) {
  PlayerRig rig;
  struct Case {
    bool esquerda, direita;
    float onEnter, onExit;
  };
  const Case cases[] = {{true, false, -1, 0}, {false, true, 1, 0}, {false, false, 0.5f, 0.5f}};
  auto* side = rig.rt.createObject("side")->addComponent<touch>();
  rig.frames(1);
  ASSERT_EQ(side->PlayerController.get(), rig.pc);
  for (const Case& c : cases) {
    side->Esquerda = c.esquerda;
    side->Direita = c.direita;
    rig.pc->h = 0.5f;
    side->onPointerEnter();
    EXPECT_FLOAT_EQ(rig.pc->h, c.onEnter);
    rig.pc->h = 0.5f;
    side->onPointerExit();
    EXPECT_FLOAT_EQ(rig.pc->h, c.onExit == 0 ? 0 : 0.5f);
  }
}

// ---- the grab and dash buttons ----

TEST(TouchInputCheck, GrabAndDashButtonsFollowTheNecklaceAndTheGloves) {
  PlayerRig rig;
  eng::GameObject* grab = rig.rt.createObject("btnAgarrao");
  eng::GameObject* dash = rig.rt.createObject("btnDash");
  auto* check = rig.rt.createObject("checker")->addComponent<InputCheck>();
  check->btnAgarrao = grab;
  check->btnDash = dash;
  rig.frames(1);
  // The first check comes a second after start-up.
  EXPECT_TRUE(grab->activeSelf());
  rig.frames(60);
  EXPECT_FALSE(grab->activeSelf());
  EXPECT_FALSE(dash->activeSelf());

  rig.gc->colar = true;
  rig.frames(60);
  EXPECT_TRUE(grab->activeSelf());
  EXPECT_FALSE(dash->activeSelf());
  rig.gc->colar = false;
  rig.gc->luvas = true;
  rig.frames(60);
  EXPECT_FALSE(grab->activeSelf());
  EXPECT_TRUE(dash->activeSelf());

  // Switched off and on again, the checks go on.
  check->gameObject().setActive(false);
  check->gameObject().setActive(true);
  rig.gc->colar = true;
  rig.frames(61);
  EXPECT_TRUE(grab->activeSelf());
}

}  // namespace
}  // namespace player_test
