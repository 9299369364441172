// One-way platforms: solid from above, open from below and from the sides.
#include "tests/engine/physics/fixture.h"

using namespace eng;
using namespace phys_test;

namespace {
struct PlatformScene : Scene {
  GameObject* plat;
  PlatformScene() {
    plat = box("plat", {0, 0}, {4, 0.2f});
    plat->getComponent<BoxCollider2D>()->setUsedByEffector(true);
    plat->addComponent<PlatformEffector2D>();
  }
};
}  // namespace

TEST(PhysicsEffector, StoodOnFromAbove) {
  PlatformScene s;
  GameObject* crate = s.box("crate", {0, 2}, {1, 1}, Body::Dynamic);
  ContactLog* log = s.log(crate);
  s.step(60);
  EXPECT_NEAR(Scene::pos(crate).y, 0.61f, 0.02f);
  ASSERT_FALSE(log->events.empty());
  EXPECT_EQ(log->events.front(), "hit plat");
}

TEST(PhysicsEffector, CrossedFromBelowThenLandedOn) {
  PlatformScene s;
  GameObject* jumper = s.box("jumper", {0, -1.5f}, {1, 1}, Body::Dynamic);
  ContactLog* log = s.log(jumper);
  s.body(jumper)->setVelocity({0, 8});
  float highest = -10;
  bool landedTouch = false;
  for (int i = 0; i < 120; ++i) {
    s.step();
    highest = std::max(highest, Scene::pos(jumper).y);
    // No collision is reported while it passes through.
    if (Scene::pos(jumper).y < 0.5f && s.body(jumper)->velocity().y > 0) {
      EXPECT_TRUE(log->events.empty());
    }
    if (!log->events.empty()) landedTouch = true;
  }
  EXPECT_GT(highest, 1.0f);  // went through
  EXPECT_TRUE(landedTouch);
  EXPECT_NEAR(Scene::pos(jumper).y, 0.61f, 0.02f);  // and stands on it
  EXPECT_EQ(log->events.front(), "hit plat");
}

TEST(PhysicsEffector, SidesPassAndTheSwitchMatters) {
  PlatformScene s;
  s.world.setGravity({0, 0});
  GameObject* side = s.box("side", {-3, 0}, {0.5f, 0.5f}, Body::Dynamic);
  s.body(side)->setVelocity({5, 0});
  s.step(60);
  EXPECT_GT(Scene::pos(side).x, 2.5f);  // passed through from the side

  // Without the effector switched on, the platform is solid from everywhere.
  s.plat->getComponent<PlatformEffector2D>()->setEnabled(false);
  GameObject* under = s.box("under", {0, -1.5f}, {1, 1}, Body::Dynamic);
  s.body(under)->setVelocity({0, 8});
  s.step(40);
  EXPECT_LT(Scene::pos(under).y, -0.5f);
}
