// The scripted walk that holds the game and walks the player, and the empty receivers
// of the player's frame calls.
#include <gtest/gtest.h>

#include <cmath>

#include "player/AutoMove.h"
#include "player/misc.h"
#include "tests/player/player_rig.h"

namespace player_test {
namespace {

// The fixture is both a gtest test and a PlayerRig, so each test gets a fresh room. A target of
// -20 puts the turning point at -21, farther than the timed walks go, so the distances they
// measure are straight runs to the left.
struct WalkTest : testing::Test, PlayerRig {
  AutoMove* walk = nullptr;
  WalkTest() {
    walk = player->addComponent<AutoMove>();
    walk->target = -20;
  }
};

TEST_F(WalkTest, AWalkStartedInTheAirHoldsTheGameAndWalksOnceLanded) {
  frames(1);
  player->transform().setPosition({0, 2.5f, -1.1f});
  frames(2);
  AutoMove::move = true;
  frames(3);
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
  EXPECT_FALSE(pc->ground);
  EXPECT_TRUE(pc->enabled()) << "it lands under its own physics";
  EXPECT_TRUE(pc->facingRight());
  // A bounded wait: one frame at a time, at most 90, ending as soon as the controller is disabled.
  // The assertion after it tells a landing from a timeout.
  for (int i = 0; i < 90 && pc->enabled(); ++i) frames(1);
  ASSERT_FALSE(pc->enabled()) << "the controller stops once grounded";
  EXPECT_FALSE(pc->facingRight());
  EXPECT_FALSE(pc->mirror) << "the walk sets the scale alone";
  EXPECT_EQ(anim->getInteger("idAnimation"), 1);
  EXPECT_TRUE(anim->getBool("grounded"));
  EXPECT_FALSE(anim->getBool("escudo"));

  // The start is read only after landing, so 60 frames measure one second of pure walking.
  const float x0 = px();
  frames(60);
  EXPECT_NEAR(px() - x0, -2.0f, 0.1f) << "2 units a second to the left";
  EXPECT_EQ(gc->CurrentState, GameState::CUTSCENE);
}

TEST_F(WalkTest, AWalkTakingARunningPlayerLeavesNoRunSpeedBehind) {
  settle();
  // The input is written straight to the controller to build up speed to the right; any of it left
  // over would shorten the one unit walked left in the half second below.
  pc->movementInput = {1, 0};
  frames(20);
  ASSERT_GT(vel().x, 1);
  AutoMove::move = true;
  frames(2);
  const float x0 = px();
  frames(30);
  EXPECT_NEAR(px() - x0, -1.0f, 0.08f);
}

TEST_F(WalkTest, TheWalkSwingsAboutOneUnitShortOfItsTarget) {
  walk->target = px() - 0.5f;  // the turning point, target - 1, lies 1.5 units left
  settle();
  AutoMove::move = true;
  float lowest = px();
  // 1.5 units at 2 units a second take about 45 frames, so most of the 120 are spent around the
  // turning point. Checking the leftmost and the last position bounds the swing.
  for (int i = 0; i < 120; ++i) {
    frames(1);
    lowest = std::min(lowest, px());
  }
  EXPECT_NEAR(lowest, walk->target - 1, 0.06f);
  EXPECT_NEAR(px(), walk->target - 1, 0.06f);
}

TEST_F(WalkTest, WithTheSwitchOffNothingHappens) {
  settle();
  frames(30);
  EXPECT_EQ(gc->CurrentState, GameState::GAMEPLAY);
  EXPECT_TRUE(pc->enabled());
}

TEST(EventSinks, ThePlayersFrameCallsFindAnEmptyReceiver) {
  eng::Runtime rt;
  eng::LogCapture log;
  eng::GameObject* puppet = rt.createObject("puppet");
  puppet->addComponent<misc>();
  EXPECT_TRUE(puppet->sendMessage("attEnd", eng::SendMode::Required));
  EXPECT_TRUE(puppet->sendMessage("knockEnd", eng::SendMode::Required));
  rt.step(1.0f / 60);
  EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
  EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace player_test
