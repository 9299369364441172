// The play scene's first room under the example input file: the moves a person makes
// with the keyboard and then a pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerController.h"

namespace {

struct Sample {
  float x, y, vx;
  bool ground, rolling, doubleJumped;
};

TEST(PlayScene, TheExampleInputRunsJumpsAndTurnsThePlayer) {
  eng::Runtime rt;
  eng::LogCapture log;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  eng::ScriptedInput script;
  std::vector<std::string> errors;
  ASSERT_TRUE(script.loadFile(std::string(ASSETS_DIR) + "/input/player_moves.txt", errors))
      << (errors.empty() ? "" : errors.front());
  script.attach();

  std::vector<Sample> s(1);  // s[f]: the state at the end of frame f
  for (int f = 1; f <= 700; ++f) {
    rt.step(1.0f / 60);
    PlayerController* p = PlayerController::instance.get();
    ASSERT_TRUE(p) << "frame " << f;
    const eng::Vec3 at = p->transform().position();
    s.push_back({at.x, at.y, p->playerRb->velocity().x, p->ground, p->playeranimation->isCurrentState("esquiva"),
                 p->playeranimation->getFloat("dualjump") == 1});
  }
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
  EXPECT_GT(s[540].x - s[490].x, 2.0f) << "runs on the pad's stick";
  EXPECT_GT(maxY(550, 620) - s[549].y, 1.5f) << "jumps on the pad's south button";
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
