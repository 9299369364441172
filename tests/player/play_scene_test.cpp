// The play scene's first room under the example input file: the moves a person makes
// with the keyboard and then a pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/_GameController.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "player/PlayerController.h"
#include "tests/player/armoured_play_scene.h"

namespace {

struct Sample {
  float x, y, vx;
  bool ground, rolling, doubleJumped;
};

TEST(PlayerInPlayScene, TheExampleInputPlaysEveryMove) {
  eng::Runtime rt;
  eng::LogCapture log;
  ASSERT_TRUE(testutil::loadArmouredPlayScene());
  eng::ScriptedInput script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.loadFile(std::string(ASSETS_DIR) + "/input/player_moves.txt", errors))
      << (errors.empty() ? "" : errors.front());
  script.attach();

  std::vector<Sample> s(1);  // s[f]: the state at the end of frame f
  for (int f = 1; f <= 760; ++f) {
    rt.step(1.0f / 60);
    PlayerController* p = PlayerController::instance.get();
    ASSERT_TRUE(p) << "frame " << f;
    const eng::Vec3 at = p->transform().position();
    s.push_back({at.x, at.y, p->playerRb->velocity().x, p->ground, p->playeranimation->isCurrentState("esquiva"),
                 p->playeranimation->getFloat("dualjump") == 1});
  }
  auto any = [&](int from, int to, bool Sample::*flag) {
    for (int f = from; f <= to; ++f)
      if (s[f].*flag) return true;
    return false;
  };
  auto maxY = [&](int from, int to) {
    float m = -1e9f;
    for (int f = from; f <= to; ++f) m = std::max(m, s[f].y);
    return m;
  };

  EXPECT_TRUE(s[39].ground) << "lands before the first key";
  EXPECT_GT(s[100].x - s[40].x, 3.0f) << "runs right";
  EXPECT_LT(s[150].x, s[110].x - 2.0f) << "turns and runs left";
  EXPECT_GT(maxY(170, 250) - s[169].y, 2.0f) << "a full jump";
  EXPECT_LT(maxY(260, 310) - s[259].y, 1.2f) << "a jump cut short by the release";
  EXPECT_GT(maxY(260, 310) - s[259].y, 0.2f);
  // The scene grants the cape and the boots.
  EXPECT_TRUE(any(366, 380, &Sample::doubleJumped)) << "double jump";
  EXPECT_GT(maxY(320, 430) - s[319].y, 4.0f) << "two jumps' height";
  EXPECT_TRUE(s[479].ground);
  EXPECT_TRUE(any(482, 510, &Sample::rolling)) << "roll on the keyboard";
  EXPECT_LT(s[520].x - s[481].x, -1.0f) << "the roll carries the avatar the way it faces (left)";
  EXPECT_GT(s[580].x - s[530].x, 2.0f) << "runs on the pad's stick";
  EXPECT_GT(maxY(590, 660) - s[589].y, 1.5f) << "jumps on the pad's south button";
  EXPECT_TRUE(any(682, 710, &Sample::rolling)) << "roll on the pad";
  EXPECT_GT(s[720].x - s[681].x, 1.0f) << "facing right now";
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace

namespace {

// On a handheld the touch panel shows, and its pad and jump button move the player.
// Launch settings are the process's: back to a desktop whatever the test's outcome.
struct HandheldLaunch {
  HandheldLaunch() {
    eng::PlatformSettings s;
    s.handheld = true;
    eng::Platform::configure(s);
  }
  ~HandheldLaunch() { eng::Platform::configure({}); }
};

TEST(PlayerInPlayScene, TheTouchPanelDrivesThePlayerOnAHandheld) {
  HandheldLaunch launch;
  {
    eng::Runtime rt;
    ASSERT_TRUE(testutil::loadArmouredPlayScene());
    rt.stepFrames(40);
    PlayerController* p = PlayerController::instance.get();
    ASSERT_TRUE(p);
    eng::GameObject* panel = rt.find("paneltouch");
    ASSERT_TRUE(panel);
    auto screenOf = [&](const char* button) {
      eng::Vec3 at = panel->findChild(button)->transform().localPosition();
      return eng::Vec2{at.x + 640, at.y + 360};
    };
    eng::InputSystem& input = eng::InputSystem::get();

    const float x0 = p->transform().position().x;
    input.queueTouch(1, eng::TouchPhase::Down, screenOf("btnDireita"));
    rt.stepFrames(30);
    EXPECT_GT(p->transform().position().x, x0 + 1.5f);
    input.queueTouch(2, eng::TouchPhase::Down, screenOf("btnPulo"));
    rt.stepFrames(10);
    EXPECT_FALSE(p->ground);
    input.queueTouch(1, eng::TouchPhase::Up, screenOf("btnDireita"));
    input.queueTouch(2, eng::TouchPhase::Up, screenOf("btnPulo"));
    rt.stepFrames(60);
    const float stopped = p->transform().position().x;
    rt.stepFrames(10);
    EXPECT_FLOAT_EQ(p->transform().position().x, stopped);

    // A finger that slides off the pad and lifts elsewhere still stops the run.
    input.queueTouch(3, eng::TouchPhase::Down, screenOf("btnEsquerda"));
    rt.stepFrames(20);
    const float running = p->transform().position().x;
    EXPECT_LT(running, stopped - 0.5f);
    input.queueTouch(3, eng::TouchPhase::Move, {640, 360});
    input.queueTouch(3, eng::TouchPhase::Up, {640, 360});
    rt.stepFrames(3);
    const float lifted = p->transform().position().x;
    rt.stepFrames(30);
    EXPECT_FLOAT_EQ(p->transform().position().x, lifted);
    EXPECT_FLOAT_EQ(_GameController::instance->Hpad, 0);

    // The play scene grants the necklace and the gloves, so their buttons show.
    EXPECT_TRUE(panel->findChild("btnAgarrao")->activeSelf());
    EXPECT_TRUE(panel->findChild("btnDash")->activeSelf());

    // Every button carries a label of its own, and a finger on the label still
    // presses the button.
    std::set<std::string> labels;
    for (eng::GameObject* button : panel->children()) {
      SCOPED_TRACE(button->name);
      std::string label;
      for (auto* t : button->getComponentsInChildren<eng::ui::Text>(true)) {
        label += t->text;
        EXPECT_FALSE(t->raycastTarget);
      }
      EXPECT_FALSE(label.empty());
      labels.insert(label);
      if (button->activeSelf()) {
        EXPECT_EQ(input.uiElementAt(screenOf(button->name.c_str())), button);
      }
    }
    EXPECT_EQ(panel->children().size(), 15u);
    EXPECT_EQ(labels.size(), 15u) << "no two alike";
  }
}

TEST(PlayerInPlayScene, TheTouchPanelStaysHiddenOnADesktop) {
  eng::Runtime rt;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  rt.stepFrames(2);
  ASSERT_TRUE(rt.find("player"));
  EXPECT_FALSE(rt.find("paneltouch"));  // found only while active
}

}  // namespace
