/*
 * Drives plataforma_play, plataformCai and platformMove through a simulated room in which the
 * player drops onto a platform just below it. Platform supplies that room, and Falling and Carrier
 * add one mechanic each on top. The tests step time by hand and read the results from transforms,
 * parents, routine counts and the log. Landing time varies with the drop, so the timed tests first
 * wait for the contact and measure from there. The player's ground flag is set by the tests
 * themselves.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator_controller.h"
#include "tests/world/mechanics/mechanics_rig.h"
#include "world/mechanics/platformMove.h"
#include "world/mechanics/plataformCai.h"
#include "world/mechanics/plataforma_play.h"

namespace {

using mechanics_test::MechanicsRig;

constexpr const char* kPlatformController = R"({
  "states": [ { "name": "parada" }, { "name": "anda" } ], "defaultState": "parada" })";

// A platform a little below the player, who drops onto it.
struct Platform : MechanicsRig {
  // The rig base is complete before these initializers run, so box() can be called here. alive is
  // made from obj and must stay below it; it turns false once the platform is destroyed.
  eng::GameObject* obj = box("plataforma", {0, -1, -1.1f}, {2, 0.5f});
  eng::Ref<eng::GameObject> alive{obj};
};

TEST(plataforma_play, StandingStillOnItStartsItsAnimationOnce) {
  Platform w;
  auto* look = w.obj->addComponent<eng::Animator>();
  look->setController(eng::AnimatorController::fromJson(kPlatformController, "plataforma_test"));
  auto* p = w.obj->addComponent<plataforma_play>();
  p->Animator = look;
  p->AnimationIdle = "parada";
  p->Animationplay = "anda";

  // Landing while not on the ground yet: nothing.
  w.seconds(0.3f);
  EXPECT_TRUE(look->isCurrentState("parada"));
  // Standing on it, the player's body at rest.
  w.pc->ground = true;
  // Setting ground is the only change since the idle check, so the switch of state depends on that
  // flag as well as on the contact.
  ASSERT_TRUE(w.until([&] { return look->isCurrentState("anda"); }, 30));
  EXPECT_EQ(w.log.count("ativou"), 1);
  w.frames(10);
  EXPECT_EQ(w.log.count("ativou"), 1) << "only from its idle state";
}

struct Falling : Platform {
  // Runs after Platform has built obj, which is why the mechanic can be added in an initializer.
  plataformCai* fall = obj->addComponent<plataformCai>();
  Falling() {
    fall->colisao = obj->getComponent<eng::BoxCollider2D>();
    pc->ground = true;
  }
  float platformY() const { return obj->transform().position().y; }
};

TEST(plataformCai, FallsHalfASecondAfterBeingStoodOnAndIsBackFiveSecondsLater) {
  Falling w;
  // The start of the cai routine marks time zero for the sums below.
  ASSERT_TRUE(w.until([&] { return w.fall->routineCount("cai") > 0; }, 60));
  w.seconds(0.4f);
  EXPECT_FLOAT_EQ(w.platformY(), -1) << "still resting";
  EXPECT_EQ(w.obj->getComponent<eng::Rigidbody2D>(), nullptr);
  // 0.7 s after the contact, past the half second of rest, so the added body must exist.
  w.seconds(0.3f);
  ASSERT_NE(w.obj->getComponent<eng::Rigidbody2D>(), nullptr);
  w.seconds(1);
  EXPECT_LT(w.platformY(), -2) << "falling under gravity";
  w.obj->transform().setEulerAngles({0, 0, 30});  // knocked askew on the way
  // 0.4 + 0.3 + 1 + 4 = 5.7 s, just past the 0.5 s rest plus the 5 s until the return.
  w.seconds(4);
  EXPECT_EQ(w.obj->transform().position(), (eng::Vec3{0, -1, -1.1f}));
  EXPECT_EQ(w.obj->transform().rotation().eulerAngles(), (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(w.obj->getComponent<eng::Rigidbody2D>(), nullptr);
  EXPECT_EQ(w.fall->routineCount("cai"), 0);
}

TEST(plataformCai, StaysWhenNotStoodOn) {
  struct Case {
    const char* pins;
    bool ground;
    bool colliderOn;
    bool fromBelow;
  } cases[] = {
      {"the player is not on the ground", false, true, false},
      {"its collider is off", true, false, false},
      {"touched from below", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pins);
    Falling w;
    w.pc->ground = c.ground;
    if (!c.colliderOn) {
      // The check reads the collider named in colisao; a second one keeps it solid.
      w.obj->addComponent<eng::BoxCollider2D>()->setSize({2, 0.5f});
      w.fall->colisao->setEnabled(false);
    }
    if (c.fromBelow) {
      w.body->setGravityScale(0);
      // The underside is at -1 - 0.25 = -1.25, so at 4 units per second the player covers the gap
      // in about a third of a second, well inside the 1.5 s below.
      w.player->transform().setPosition({0, -2.5f, -1.1f});
      w.body->setVelocity({0, 4});
    }
    w.seconds(1.5f);
    EXPECT_EQ(w.fall->routineCount("cai"), 0);
    EXPECT_FLOAT_EQ(w.platformY(), -1);
  }
}

TEST(plataformCai, LandingAgainWhileItFallsDoesNotMoveItsHome) {
  Falling w;
  ASSERT_TRUE(w.until([&] { return w.fall->routineCount("cai") > 0; }, 60));
  // 0.3 s into the fall, so the next landing meets the platform away from home.
  w.seconds(0.8f);
  // Jumped off and slammed back down onto the falling platform.
  w.player->transform().setPosition({0, w.platformY() + 1.5f, -1.1f});
  w.body->setVelocity({0, -20});
  w.seconds(0.5f);
  // A second landing must not start a second routine or add a second body.
  EXPECT_EQ(w.fall->routineCount("cai"), 1);
  EXPECT_EQ(w.obj->getComponents<eng::Rigidbody2D>().size(), 1u);
  w.seconds(5);
  EXPECT_EQ(w.obj->transform().position(), (eng::Vec3{0, -1, -1.1f}));
}

struct Carrier : Platform {
  platformMove* move = obj->addComponent<platformMove>();
};

TEST(platformMove, CarriesThePlayerWhileItStandsOnItAndLetsGoFacingTheSameWay) {
  Carrier w;
  // With a unit scale the rider's local scale equals its world scale while it is parented.
  w.obj->transform().setLocalScale({1, 1, 1});
  w.player->transform().setLocalScale({-1, 1, 1});  // facing left
  w.seconds(0.5f);
  ASSERT_EQ(w.player->parent(), w.obj);
  const float x0 = w.px();
  // No frame is stepped before the check, so the rider can only have moved through its parent.
  w.obj->transform().setPosition({1, -1, -1.1f});
  EXPECT_NEAR(w.px() - x0, 1.0f, 1e-4f) << "rides along";
  w.obj->transform().setLocalScale({2, 0.5f, 1});  // a stretched platform skews the rider
  w.player->transform().setPosition({1, 5, -1.1f});
  w.frames(3);
  EXPECT_EQ(w.player->parent(), nullptr);
  EXPECT_EQ(w.player->transform().localScale(), (eng::Vec3{-1, 1, 1}));
}

TEST(platformMove, SwitchingThePlatformOffDropsItsRiderFirst) {
  Carrier w;
  w.obj->transform().setLocalScale({1, 1, 1});
  w.seconds(0.5f);
  ASSERT_EQ(w.player->parent(), w.obj);
  // A child of an inactive object is inactive too, so the rider has to be unparented for the
  // player to stay active.
  w.obj->setActive(false);
  EXPECT_EQ(w.player->parent(), nullptr);
  EXPECT_TRUE(w.player->activeInHierarchy());
  w.obj->setActive(true);
  w.seconds(0.5f);
  EXPECT_EQ(w.player->parent(), w.obj) << "and picks the player up again";
}

TEST(platformMove, RemovedWithItsRiderLetsTheRiderGoWhereItStands) {
  Carrier w;
  w.obj->transform().setLocalScale({1, 1, 1});
  w.seconds(0.5f);
  ASSERT_EQ(w.player->parent(), w.obj);
  w.obj->transform().setPosition({2, 1, -1.1f});  // carried along
  const eng::Vec3 at = w.player->transform().position();
  eng::Ref<eng::GameObject> rider{w.player};
  // Destroying an object takes its children along, so the rider must be detached before the
  // removal is carried out by the flush.
  w.rt.destroy(w.obj);
  w.rt.flushRemovals();
  EXPECT_FALSE(w.alive) << "the platform is gone";
  ASSERT_TRUE(rider) << "its rider is not";
  EXPECT_EQ(w.player->parent(), nullptr);
  EXPECT_TRUE(w.player->activeInHierarchy());
  EXPECT_TRUE(w.body->isActiveAndEnabled()) << "its body is back in the simulation";
  EXPECT_NEAR(w.px(), at.x, 1e-4f);
  EXPECT_NEAR(w.py(), at.y, 1e-4f);
  w.seconds(0.5f);
  EXPECT_LT(w.py(), at.y - 0.3f) << "and falls with nothing under it";
}

}  // namespace
