// The wall push-out: a wall the player has sunk into pushes it out a step a frame, walls
// on both sides cancel, and a floor lifts it except in the jump states.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_manager.h"
#include "player/wallAdjust.h"
#include "tests/player/player_rig.h"

namespace player_test {
namespace {

constexpr int kWallLayer = 10;

// The rig's player stands with its feet at y 0; the pivot sits 0.3 above them, so the
// 0.18 down ray ends 0.12 above the floor and meets it only when the player has sunk.
struct PushOutTest : testing::Test, PlayerRig {
  wallAdjust* push = nullptr;
  PushOutTest() {
    eng::GameObject* pivot = rt.createObject("rayPivo", player);
    pivot->transform().setLocalPosition({0, -0.2f, 0});
    push = player->addComponent<wallAdjust>();
    push->rayPivo = &pivot->transform();
    push->layerGround = eng::LayerMask::of(kWallLayer) | eng::LayerMask::of(kGroundLayer);
  }
  // A wall that blocks no body: only the rays meet it.
  eng::GameObject* wall(float left, float right, float bottom = 0, float top = 2) {
    eng::GameObject* w = rt.createObject("wall");
    w->setLayer(kWallLayer);
    w->transform().setPosition({(left + right) / 2, (bottom + top) / 2, -1.1f});
    auto* c = w->addComponent<eng::BoxCollider2D>();
    c->setSize({right - left, top - bottom});
    c->setTrigger(true);
    return w;
  }
};

TEST_F(PushOutTest, AWallBesideThePivotPushesAwayAndWallsOnBothSidesCancel) {
  struct Case {
    const char* what;
    bool left, right;
    float moved;
  };
  const Case cases[] = {{"wall on the left", true, false, 0.1f},
                        {"wall on the right", false, true, -0.1f},
                        {"walls on both sides", true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settle();
    const float x0 = px();
    eng::GameObject* l = c.left ? wall(x0 - 1, x0 - 0.05f) : nullptr;
    eng::GameObject* r = c.right ? wall(x0 + 0.05f, x0 + 1) : nullptr;
    frames(1);
    EXPECT_NEAR(px() - x0, c.moved, 1e-4f);
    frames(4);
    EXPECT_NEAR(px() - x0, c.moved, 1e-4f) << "clear after one step";
    if (l) eng::destroy(l);
    if (r) eng::destroy(r);
  }
}

// Weightless, so that only the pushes move it.
TEST_F(PushOutTest, AFloorThePlayerSankIntoLiftsItATenthAFrameUntilClear) {
  settle();
  body->setGravityScale(0);
  const float y0 = py();
  wall(px() - 1, px() + 1, -0.5f, 0.45f);  // the pivot (at 0.3) is inside it
  std::vector<float> ys;
  for (int i = 0; i < 6; ++i) {
    frames(1);
    ys.push_back(py() - y0);
  }
  EXPECT_NEAR(ys[0], 0.1f, 0.02f);
  EXPECT_NEAR(ys[1], 0.2f, 0.02f);
  EXPECT_NEAR(ys[2], 0.3f, 0.02f);
  EXPECT_NEAR(ys[3], 0.4f, 0.02f);  // the 0.18 ray from 0.6 still met the top at 0.45
  EXPECT_NEAR(ys[5], 0.4f, 0.02f) << "the down ray no longer reaches it";
}

TEST_F(PushOutTest, NoLiftWhileRisingOrFallingInAJump) {
  settle();
  body->setGravityScale(0);
  wall(px() - 1, px() + 1, -0.5f, 0.45f);
  for (const char* state : {"Jump_up", "Jump_down"}) {
    SCOPED_TRACE(state);
    const float y = py();
    anim->play(state);  // shown at once, for the frame's push-out to see
    frames(1);
    EXPECT_NEAR(py(), y, 0.02f);
  }
}

TEST(PushOut, WithoutItsPivotOrAPlayerItDoesNothing) {
  eng::Runtime rt;
  eng::LogCapture log;
  auto* push = rt.createObject("lonely")->addComponent<wallAdjust>();
  rt.stepFrames(3);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0) << "no player yet: quiet";
  (void)push;
}

// In the play scene the pivot sits so that standing on the floor is no sinking: the
// player stands still, and sunk into the floor it comes back up.
TEST(PushOutInPlayScene, AStandingPlayerStaysAndASunkOneComesBackUp) {
  eng::Runtime rt;
  eng::LogCapture log;
  ASSERT_TRUE(eng::SceneManager::get().loadSceneNow("game"));
  rt.stepFrames(45);
  PlayerController* p = PlayerController::instance.get();
  ASSERT_TRUE(p);
  auto* push = p->gameObject().getComponent<wallAdjust>();
  ASSERT_TRUE(push && push->rayPivo);
  const float y0 = p->transform().position().y;
  for (int i = 0; i < 60; ++i) {
    rt.stepFrames(1);
    ASSERT_NEAR(p->transform().position().y, y0, 2e-3f) << "frame " << i;
  }
  const eng::Vec3 at = p->transform().position();
  p->transform().setPosition({at.x, y0 - 0.25f, at.z});
  rt.stepFrames(20);
  EXPECT_NEAR(p->transform().position().y, y0, 0.02f);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace player_test
