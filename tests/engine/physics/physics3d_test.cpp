// The 3D set: trigger enter and exit, the layer-masked ray, bodies with gravity and the
// kinematic switch, and the shape tests behind them.
#include "tests/engine/physics/fixture.h"

using namespace eng;
using namespace phys_test;

namespace {
// Sets the sphere flag, which box() leaves at its default. The half sizes and axes keep their
// defaults here.
Collider3D::Shape sphere(Vec3 c, float r) {
  Collider3D::Shape s;
  s.sphere = true;
  s.center = c;
  s.radius = r;
  return s;
}
// Takes half sizes, so {1, 1, 1} is a box 2 wide. The axes are the unit vectors turned by the
// rotation, so they stay unit length and at right angles. Only a turn about z is offered; at 45
// degrees a box of half size 1 reaches 1.414 along x instead of 1.
Collider3D::Shape box(Vec3 c, Vec3 half, float zDegrees = 0) {
  Collider3D::Shape s;
  s.center = c;
  s.half = half;
  const Quat q = Quat::euler({0, 0, zDegrees});
  s.axis[0] = q * Vec3{1, 0, 0};
  s.axis[1] = q * Vec3{0, 1, 0};
  s.axis[2] = q * Vec3{0, 0, 1};
  return s;
}
}  // namespace

TEST(Physics3D, ShapeTests) {
  struct Case {
    const char* what;
    Collider3D::Shape a, b;
    bool overlap;
  };
  // Each distance sits close to its limit. The radii add up to 2, against 1.9 and 2.1. By the face
  // the sphere reaches x = 0.9, past the face at 1. At the corner each axis alone would overlap,
  // but the gap (0.4, 0.4, 0.4) is 0.69 long, more than the radius 0.5. One turned box reaches
  // 1.414 and the straight one starts at 1.5. Two turned boxes are compared along their own axes:
  // 2.5 * 0.707 = 1.77 is under 2, 2.9 * 0.707 = 2.05 is over it.
  const Case cases[] = {
      {"spheres touching", sphere({0, 0, 0}, 1), sphere({1.9f, 0, 0}, 1), true},
      {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.1f, 0, 0}, 1), false},
      {"sphere by a box face", sphere({1.4f, 0, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), true},
      {"sphere off a box corner", sphere({1.4f, 1.4f, 1.4f}, 0.5f), box({0, 0, 0}, {1, 1, 1}), false},
      {"boxes apart on z (other depth plane)", box({0, 0, -1.1f}, {1, 1, 0.5f}), box({0, 0, -13.1f}, {1, 1, 0.5f}), false},
      {"turned boxes apart along the diagonal", box({0, 0, 0}, {1, 1, 1}, 45), box({2.5f, 0, 0}, {1, 1, 1}), false},
      {"turned boxes overlapping", box({0, 0, 0}, {1, 1, 1}, 45), box({2.5f, 0, 0}, {1, 1, 1}, 45), true},
      {"turned boxes apart", box({0, 0, 0}, {1, 1, 1}, 45), box({2.9f, 0, 0}, {1, 1, 1}, 45), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PhysicsWorld3D::overlaps(c.a, c.b), c.overlap);
    // Asked in both orders, because a sphere and box pair must give the same answer whichever
    // comes first.
    EXPECT_EQ(PhysicsWorld3D::overlaps(c.b, c.a), c.overlap);
  }
  Vec3 n;
  // The near face is at x = -1, so a ray from -5 travels 4. The normal points back against the
  // ray.
  EXPECT_NEAR(PhysicsWorld3D::castShape(box({0, 0, 0}, {1, 1, 1}), {-5, 0, 0}, {1, 0, 0}, 10, &n), 4.0f, 1e-5f);
  EXPECT_EQ(n, Vec3(-1, 0, 0));
  // A negative result means no hit. Zero could not serve for that, since it is a valid distance.
  // Here the range 3.9 ends 0.1 before the face.
  EXPECT_LT(PhysicsWorld3D::castShape(box({0, 0, 0}, {1, 1, 1}), {-5, 0, 0}, {1, 0, 0}, 3.9f, &n), 0.0f);
  // A ray that starts within the shape counts as a miss, for the box here and for the sphere
  // below.
  EXPECT_LT(PhysicsWorld3D::castShape(box({0, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, 10, &n), 0.0f);
  EXPECT_NEAR(PhysicsWorld3D::castShape(sphere({0, 5, 0}, 1), {0, 0, 0}, {0, 1, 0}, 10, &n), 4.0f, 1e-5f);
  EXPECT_LT(PhysicsWorld3D::castShape(sphere({0, 0, 0}, 1), {0, 0, 0}, {0, 1, 0}, 10, &n), 0.0f);
}

TEST(Physics3D, InteractionRayFindsTheParentOfWhatItHits) {
  Scene s;
  GameObject* door = s.rt.createObject("door");
  door->transform().setPosition({0, 0, -1.1f});
  GameObject* probe = s.rt.createObject("probe", door);
  probe->setLayer(16);
  auto* c = probe->addComponent<BoxCollider>();
  c->setTrigger(true);
  // The probe has no position of its own, so it sits at the door's and spans x from -0.25 to 0.25.
  // The ray starts at x = -0.4, a gap of 0.15: a length of 0.25 reaches the box and 0.1 does not.
  // No step runs before the ray, so the query must see freshly made colliders.
  c->setSize({0.5f, 2, 1});
  GameObject* other = s.rt.createObject("backplane");
  other->transform().setPosition({0, 0, -13.1f});
  other->addComponent<BoxCollider>()->setSize({5, 5, 1});

  auto& w3 = PhysicsWorld3D::get();
  // From just inside the player, facing the door.
  RaycastHit3D h = w3.raycast({-0.4f, 0, -1.1f}, {1, 0, 0}, 0.25f, LayerMask::of(16));
  ASSERT_TRUE(h);
  EXPECT_EQ(h.gameObject(), probe);
  // The collider is on the child, so code that wants the door has to go up from the object that
  // was hit.
  EXPECT_EQ(h.gameObject()->parent(), door);
  EXPECT_NEAR(h.distance, 0.15f, 1e-5f);
  EXPECT_FALSE(w3.raycast({-0.4f, 0, -1.1f}, {1, 0, 0}, 0.1f, LayerMask::of(16)));
  EXPECT_FALSE(w3.raycast({-0.4f, 0, -1.1f}, {1, 0, 0}, 0.25f, LayerMask::of(0)));
  EXPECT_FALSE(w3.raycast({0, 0, -1.1f}, {1, 0, 0}, 0.25f, LayerMask::of(16)));  // from inside it
  w3.queriesHitTriggers = false;
  EXPECT_FALSE(w3.raycast({-0.4f, 0, -1.1f}, {1, 0, 0}, 0.25f, LayerMask::of(16)));
  // Put back before the next check, so that the miss there can only come from the inactive object.
  w3.queriesHitTriggers = true;
  probe->setActive(false);
  EXPECT_FALSE(w3.raycast({-0.4f, 0, -1.1f}, {1, 0, 0}, 0.25f, LayerMask::of(16)));
}

TEST(Physics3D, TriggerEnterAndExitWithTags) {
  Scene s;
  GameObject* zone = s.rt.createObject("zone");
  auto* zoneBox = zone->addComponent<BoxCollider>();
  zoneBox->setTrigger(true);
  zoneBox->setSize({1, 4, 1});
  ContactLog* zoneLog = s.log(zone);
  GameObject* ball = s.rt.createObject("ball");
  ball->tag = "cantras";
  ball->transform().setPosition({-3, 0, 0});
  ball->addComponent<SphereCollider>();
  auto* rb = ball->addComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setVelocity({10, 0, 0});
  GameObject* fixed = s.rt.createObject("fixed");  // no body: two still things never report
  // Its centre lies in the zone, whose top is at y = 2, so the two overlap from the first step. It
  // also stays clear of the ball's path along y = 0, so its log must remain empty.
  fixed->transform().setPosition({0, 1.8f, 0});
  fixed->addComponent<SphereCollider>()->setTrigger(true);
  ContactLog* fixedLog = s.log(fixed);
  // A step is 0.02 s, so the ball moves 0.2 each time. After 12 steps it is at x = -0.6, with its
  // front past the zone's face at -0.5. After 30 more it is at 5.4, well out on the other side.
  s.step(12);
  EXPECT_EQ(zoneLog->take(), (Events{"enter3 ball"}));
  EXPECT_TRUE(fixedLog->events.empty());
  s.step(30);
  EXPECT_EQ(zoneLog->take(), (Events{"exit3 ball"}));

  // Back in, then disabled: exit; removed while inside: exit at the removal.
  ball->transform().setPosition({0, 0, 0});
  // Without this the ball would keep its speed of 10 and drift out of the zone during the checks
  // below.
  rb->setVelocity({});
  s.step();
  EXPECT_EQ(zoneLog->take(), (Events{"enter3 ball"}));
  ball->getComponent<SphereCollider>()->setEnabled(false);
  s.step();
  EXPECT_EQ(zoneLog->take(), (Events{"exit3 ball"}));
  ball->getComponent<SphereCollider>()->setEnabled(true);
  s.step();
  EXPECT_EQ(zoneLog->take(), (Events{"enter3 ball"}));
  destroy(ball);
  s.step();
  // The log still gives the ball's name, although the ball was destroyed before the step.
  EXPECT_EQ(zoneLog->take(), (Events{"exit3 ball"}));
}

TEST(Physics3D, BodiesFallLandAndStopWhenKinematic) {
  Scene s;
  GameObject* ground = s.rt.createObject("ground");
  // The top face is at y = 0.5. With the sphere's radius of 0.5 the stone comes to rest with its
  // centre at y = 1.
  ground->addComponent<BoxCollider>()->setSize({20, 1, 4});
  GameObject* stone = s.rt.createObject("stone");
  stone->transform().setPosition({0, 3, 0});
  stone->addComponent<SphereCollider>();
  auto* rb = stone->addComponent<Rigidbody>();
  rb->setKinematic(true);
  s.step(10);
  EXPECT_FLOAT_EQ(stone->transform().position().y, 3.0f);
  rb->setKinematic(false);
  // Falling 2 units at 9.81 takes about 0.64 s, or 32 steps, which leaves the rest of the 60 for
  // settling.
  s.step(60);
  EXPECT_NEAR(stone->transform().position().y, 1.0f, 0.02f);  // resting on the ground
  rb->setVelocity({2, 0, 0});
  // 25 steps of 0.02 s at speed 2 make 1 unit.
  s.step(25);
  EXPECT_NEAR(stone->transform().position().x, 1.0f, 0.05f);  // rolling along it
  EXPECT_NEAR(stone->transform().position().y, 1.0f, 0.02f);
  // Put back and still again, as the rolling stone resets itself.
  rb->setVelocity({});
  stone->transform().setPosition({0, 3, 0});
  rb->setKinematic(true);
  s.step(5);
  // Compared exactly, without a tolerance: a kinematic body at zero speed must not move at all.
  EXPECT_EQ(stone->transform().position(), Vec3(0, 3, 0));
}
