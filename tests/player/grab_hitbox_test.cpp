// The player's grab hitbox: which enemies it catches, the catch itself, and one catch
// per switching-on.
#include <gtest/gtest.h>

#include "player/agarrao.h"
#include "tests/enemies/enemy_rig.h"

namespace {

using enemy_test::EnemyRig;

// Checks the grab hitbox by handing enemy colliders straight to its trigger handler, with the
// enemy's animator put in a chosen state first. A catch shows in three places, the hitbox's balao,
// the enemy's damage receiver and the player controller, and it clears the player animator's
// grabActive. The controller below supplies the state names the catch depends on. Once balao is
// set, the hitbox ignores further enemies until it is switched off and on again.
constexpr const char* kMoves = R"({
  "parameters": [ { "name": "grab", "type": "trigger" }, { "name": "grabactive", "type": "bool" },
                  { "name": "ground", "type": "bool" }, { "name": "velocity", "type": "float" } ],
  "states": [ { "name": "idle" }, { "name": "walk" }, { "name": "walk2" }, { "name": "attack" } ],
  "defaultState": "idle" })";

struct GrabRoom {
  EnemyRig rig;
  eng::GameObject* hitbox = nullptr;
  agarrao* a = nullptr;

  // The callback configures the enemy through EnemyRig's constructor, so its controller and flier
  // flag are in place before the rig's first frame here. The hitbox comes afterwards because it
  // needs the rig's player as parent.
  explicit GrabRoom(bool flier = false)
      : rig([&](EnemyRig& r) {
          r.anim->setController(eng::AnimatorController::fromJson(kMoves, "grab_test"));
          r.dmg->voador = flier;
          r.times.values = {5.0f, 5.0f, 5.0f};
        }) {
    hitbox = rig.rt.createObject("pegaNoBalao", rig.player);
    hitbox->setLayer(9);
    hitbox->addComponent<eng::BoxCollider2D>()->setTrigger(true);
    a = hitbox->addComponent<agarrao>();
    rig.frames(1);
  }
  eng::Collider2D& enemyCollider() const { return *rig.enemy->getComponent<eng::Collider2D>(); }
  // Calls the handler directly, so a result does not depend on where the colliders are or on a
  // physics step.
  void touch() { a->onTriggerStay2D(enemyCollider()); }
};

TEST(GrabHitbox, CatchesAGroundEnemyStandingOrWalkingAndAFlierOnlyWalking) {
  struct Case {
    bool flier;
    const char* state;
    bool caught;
  };
  // Standing still is the only state that separates the two kinds: idle is caught on the ground
  // but not in the air. Attacking protects both.
  const Case cases[] = {
      {false, "idle", true},  {false, "walk", true},  {false, "walk2", true},  {false, "attack", false},
      {true, "idle", false},  {true, "walk", true},   {true, "walk2", true},   {true, "attack", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.flier ? "flier " : "ground ") << c.state);
    GrabRoom room(c.flier);
    room.rig.anim->play(c.state);
    // Raised beforehand so that the last check can tell a catch, which lowers it, from a refusal,
    // which leaves it up.
    room.rig.playerAnim->setBool("grabActive", true);
    room.touch();
    EXPECT_EQ(room.a->balao, c.caught);
    EXPECT_EQ(room.rig.dmg->grabActive, c.caught);  // the enemy's grab hold ran
    EXPECT_EQ(room.rig.pc->grabActive, c.caught);
    EXPECT_EQ(room.rig.playerAnim->getBool("grabActive"), !c.caught);
  }
}

TEST(GrabHitbox, IgnoresWhatIsNoEnemyOrHasNoDamageReceiver) {
  GrabRoom room;
  eng::GameObject* dummy = room.rig.rt.createObject("boneco");
  // The right tag but no EnemyDamage; the second half turns this round, with a damage receiver but
  // the wrong tag. Both conditions are needed for a catch.
  dummy->tag = "inimigo";
  room.a->onTriggerStay2D(*dummy->addComponent<eng::BoxCollider2D>());
  room.rig.enemy->tag = "Untagged";
  room.touch();
  EXPECT_FALSE(room.a->balao);
  EXPECT_FALSE(room.rig.dmg->grabActive);
}

TEST(GrabHitbox, OneCatchPerSwitchingOnAndTwoGrabsInARowBothCatch) {
  GrabRoom room;
  room.touch();
  ASSERT_TRUE(room.a->balao);
  // A second enemy in the same hitbox is not caught.
  eng::GameObject* other = room.rig.rt.createObject("orc2");
  other->tag = "inimigo";
  auto* oa = other->addComponent<eng::Animator>();
  oa->setController(eng::AnimatorController::fromJson(kMoves, "grab_test"));
  auto* od = other->addComponent<EnemyDamage>();
  // Takes the upper bound instead of a random time, which keeps this enemy's timing repeatable.
  od->randomTime = [](float, float hi) { return hi; };
  auto* oc = other->addComponent<eng::BoxCollider2D>();
  room.rig.frames(1);
  room.a->onTriggerStay2D(*oc);
  EXPECT_FALSE(od->grabActive);

  // The next grab switches the hitbox on again: a fresh one.
  room.hitbox->setActive(false);
  // Reactivation clears balao at once, with no frame in between, so the same collider refused
  // above is accepted now.
  room.hitbox->setActive(true);
  EXPECT_FALSE(room.a->balao);
  room.a->onTriggerStay2D(*oc);
  EXPECT_TRUE(room.a->balao);
  EXPECT_TRUE(od->grabActive);
}

TEST(GrabHitbox, ASwitchedOffHitboxCatchesNothing) {
  GrabRoom room;
  // The direct call still reaches a disabled component, so the refusal has to come from agarrao's
  // own check.
  room.a->setEnabled(false);
  room.touch();
  EXPECT_FALSE(room.a->balao);
}

}  // namespace
