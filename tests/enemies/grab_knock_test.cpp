// A "knock" (a thrown box, a lamp, a cannon ball) on the enemy the player holds ends
// the hold, and the player gets its moves back.
#include <gtest/gtest.h>

#include "tests/enemies/enemy_rig.h"

namespace {

using namespace enemy_test;

TEST(GrabKnock, AKnockOnTheHeldEnemyReleasesThePlayer) {
  EnemyRig rig([](EnemyRig& r) { r.times.values = {5.0f}; });
  rig.enemy->sendMessage("balao");
  ASSERT_TRUE(rig.dmg->grabActive);
  ASSERT_TRUE(rig.pc->grabActive);
  rig.playerAnim->play("grab_hold");
  rig.playerAnim->setBool("grabActive", false);  // as the grab hitbox leaves it
  rig.frames(1);
  ASSERT_TRUE(rig.playerAnim->isCurrentState("grab_hold"));

  rig.strike(rig.hitter("knock"), 3);
  EXPECT_FALSE(rig.dmg->grabActive);
  EXPECT_FALSE(rig.pc->grabActive);
  EXPECT_EQ(rig.dmg->routineCount("saidobalao"), 0);
  EXPECT_NE(rig.body->constraints(), eng::RigidbodyConstraints2D::FreezeAll);  // the knock-up moves it
  rig.frames(2);
  EXPECT_FALSE(rig.playerAnim->isCurrentState("grab_hold"));
  EXPECT_GT(rig.body->velocity().y, 0);
  // The hold's timer no longer fires its release on the thrown-down enemy.
  rig.seconds(5.5);
  EXPECT_FALSE(rig.trig("balaoleave"));
}

TEST(GrabKnock, AKnockOnAnEnemyNobodyHoldsLeavesThePlayerAlone) {
  EnemyRig rig;
  rig.pc->grabActive = false;
  rig.playerAnim->setBool("grabActive", false);
  rig.strike(rig.hitter("knock"), 3);
  EXPECT_FALSE(rig.playerAnim->getBool("grabActive"));  // no release ran
  EXPECT_TRUE(rig.trig("knockdown"));
}

}  // namespace
