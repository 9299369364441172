/*
 * Checks the hearts and heart containers that Hud shows against the life values held by
 * _GameController. The fixture puts both on one runtime, gives the Hud ten hearts and ten
 * containers, and runs a frame so that start-up is over before a test body begins. Tests then set
 * HpMin or HpMax, call into the Hud and compare the scene, read back as a string with one
 * character per heart or container. The last test leaves the controller out.
 */
#include "core/Hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"

namespace {

using eng::ui::Image;

constexpr float kFrame = 1.0f / 60.0f;

class HudTest : public testing::Test {
 protected:
  // Must stay the first member: the initialisers below create their objects through it, and it is
  // destroyed after them.
  eng::Runtime runtime;
  eng::GameObject* controller = runtime.createObject("_GameController");
  _GameController* gc = controller->addComponent<_GameController>();
  eng::GameObject* bar = runtime.createObject("Hud", controller);
  Hud* hud = bar->addComponent<Hud>();
  std::vector<Image*> hearts;
  std::vector<eng::GameObject*> containers;

  HudTest() {
    hud->full = "heart_full";
    hud->half = "heart_half";
    for (int i = 0; i < 10; ++i) {
      auto* img = runtime.createObject("heart" + std::to_string(i), bar)->addComponent<Image>();
      hearts.push_back(img);
      hud->hpBar.push_back(img);
      auto* c = runtime.createObject("container" + std::to_string(i), bar);
      c->setActive(i < 2);
      containers.push_back(c);
      hud->heaths.push_back(c);
    }
    gc->HpMin = 20;
    runtime.stepFrames(1, kFrame);
    // Set after the start-up frame, so slotcheck sees "game" whatever start-up leaves in this
    // field.
    hud->sceneName = "game";
  }

  // "F" full, "H" half, "." not drawn, one letter per heart.
  std::string drawn() const {
    std::string s;
    // Any enabled heart whose sprite is not heart_half reads as F.
    for (Image* h : hearts) s += !h->enabled() ? '.' : h->sprite == "heart_half" ? 'H' : 'F';
    return s;
  }
  std::string shownContainers() const {
    std::string s;
    for (auto* c : containers) s += c->activeSelf() ? '#' : '.';
    return s;
  }
};

TEST_F(HudTest, FindsTheControllerAndDrawsAtStartUp) {
  EXPECT_EQ(hud->_GameController.get(), gc);
  EXPECT_EQ(drawn(), "FFFFFFFFFF");
}

TEST_F(HudTest, HeartsTable) {
  struct Case {
    int life;
    const char* hearts;
  };
  // A heart stands for two points of life: 17 gives eight full hearts and a half one, 8 * 2 + 1.
  // Zero and negative life draw nothing.
  const Case cases[] = {
      {-3, ".........."}, {0, ".........."}, {1, "H........."}, {2, "F.........", },
      {17, "FFFFFFFFH."}, {18, "FFFFFFFFF."}, {19, "FFFFFFFFFH"}, {20, "FFFFFFFFFF"},
  };
  for (const Case& c : cases) {
    gc->HpMin = c.life;
    hud->updatelifebar();
    EXPECT_EQ(drawn(), c.hearts) << "life " << c.life;
  }
}

TEST_F(HudTest, ContainersTable) {
  struct Case {
    int most;
    const char* shown;
  };
  // An even HpMax within the bar shows half as many containers, 12 giving six. The odd 7 and the
  // too large 22 add none to the two left on by the reset.
  const Case cases[] = {
      {6, "###......."}, {7, "##........"}, {12, "######...."}, {20, "##########"}, {22, "##........"},
  };
  for (const Case& c : cases) {
    for (size_t i = 2; i < containers.size(); ++i) containers[i]->setActive(false);
    gc->HpMax = c.most;
    hud->slotcheck();
    EXPECT_EQ(shownContainers(), c.shown) << "HpMax " << c.most;
  }
}

TEST_F(HudTest, ContainersOnlyInThePlayScene) {
  hud->sceneName = "Titulo";
  gc->HpMax = 20;
  hud->slotcheck();
  EXPECT_EQ(shownContainers(), "##........");
}

TEST_F(HudTest, FewerContainersThanHeartsWarnsOnce) {
  // Only the Hud's list shrinks; the fixture still reads all ten containers.
  hud->heaths.resize(4);
  gc->HpMax = 20;
  eng::LogCapture log;
  hud->slotcheck();
  hud->slotcheck();
  EXPECT_EQ(shownContainers(), "####......");
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
}

TEST_F(HudTest, BlinkRunsInRealTimeWhilePaused) {
  gc->HpMax = 14;
  eng::Time::timeScale = 0;
  eng::LogCapture log;
  hud->startRoutine("pisca");
  EXPECT_TRUE(log.contains("recebi 6"));
  EXPECT_FALSE(hearts[6]->enabled());
  int toggles = 0;
  // The routine hides heart 6 (14 / 2 - 1) before its first wait, so counting starts from "off"
  // and the first of the four blinks adds only its "on".
  bool last = false;
  for (int frame = 0; frame < 150; ++frame) {  // 2.5 s
    runtime.stepFrames(1, kFrame);
    if (hearts[6]->enabled() != last) ++toggles, last = hearts[6]->enabled();
  }
  EXPECT_EQ(toggles, 7) << "four blinks: on, off, on, off, on, off, on";
  EXPECT_TRUE(hearts[6]->enabled());
  EXPECT_EQ(hud->routineCount("pisca"), 0);
}

TEST_F(HudTest, BlinkOutsideTheBarDoesNothing) {
  for (int most : {0, 1, 24}) {
    gc->HpMax = most;
    hud->startRoutine("pisca");
    EXPECT_EQ(drawn(), "FFFFFFFFFF") << "HpMax " << most;
    EXPECT_EQ(hud->routineCount("pisca"), 0);
  }
}

TEST(HudAlone, WithoutAControllerTheBarIsFullAndQuiet) {
  eng::Runtime runtime;
  auto* hud = runtime.createObject("Hud")->addComponent<Hud>();
  auto* img = runtime.createObject("heart")->addComponent<Image>();
  hud->hpBar = {img};
  hud->full = "heart_full";
  runtime.stepFrames(1, kFrame);
  hud->slotcheck();
  hud->startRoutine("pisca");
  EXPECT_TRUE(img->enabled());
  EXPECT_EQ(img->sprite, "heart_full");
}

}  // namespace
