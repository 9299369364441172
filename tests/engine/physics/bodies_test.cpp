// Bodies: forces, constraints, types, adding and removing, simulation switch, materials,
// transforms moving bodies and scaled or mirrored colliders.
#include <cmath>

#include "tests/engine/physics/fixture.h"

using namespace eng;
using namespace phys_test;

// Gravity is off, so the push is the only thing that changes the velocity. It is read three times:
// right after the push, when a force has not acted yet, after one step, and after a second step
// that must add nothing.
TEST(PhysicsBodies, ForceAndImpulseOverOneStep) {
  struct Case {
    const char* what;
    ForceMode2D mode;
    Body body;
    float mass;
    Vec2 push;
    Vec2 rightAfter;  // velocity before any step
    Vec2 afterStep;
  };
  const Case cases[] = {
      // A force acts over the next step: dv = F / m * 0.02.
      {"force, mass 1: a coin's 200", ForceMode2D::Force, Body::Dynamic, 1, {0, 200}, {0, 0}, {0, 4}},
      {"force, mass 2", ForceMode2D::Force, Body::Dynamic, 2, {200, 0}, {0, 0}, {2, 0}},
      {"force, a boss's 8500 on mass 50", ForceMode2D::Force, Body::Dynamic, 50, {0, 8500}, {0, 0}, {0, 3.4f}},
      // An impulse changes the velocity at once: dv = J / m.
      {"impulse, mass 2", ForceMode2D::Impulse, Body::Dynamic, 2, {10, 0}, {5, 0}, {5, 0}},
      {"a kinematic body ignores forces", ForceMode2D::Force, Body::Kinematic, 1, {0, 200}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    GameObject* go = s.box("thing", {0, 0}, {1, 1}, c.body);
    Rigidbody2D* rb = s.body(go);
    rb->setGravityScale(0);
    rb->setMass(c.mass);
    rb->addForce(c.push, c.mode);
    EXPECT_NEAR(rb->velocity().x, c.rightAfter.x, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, c.rightAfter.y, 1e-4f);
    s.step();
    EXPECT_NEAR(rb->velocity().x, c.afterStep.x, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, c.afterStep.y, 1e-4f);
    s.step();  // a force lasts one step only
    // A force that stayed on would read 8 here in the first case, 4 from each step, instead of 4.
    EXPECT_NEAR(rb->velocity().y, c.afterStep.y, 1e-4f);
  }
}

// The boxes' areas are 16 and 0.04, so a mass worked out from the shapes at one density would
// differ by a factor of 400 and the same impulse would give very different speeds.
TEST(PhysicsBodies, MassIsTheBodysOwnWhateverTheShapes) {
  Scene s;
  GameObject* big = s.box("big", {0, 0}, {4, 4}, Body::Dynamic);
  GameObject* small = s.box("small", {10, 0}, {0.2f, 0.2f}, Body::Dynamic);
  s.step();
  for (GameObject* go : {big, small}) {
    Rigidbody2D* rb = s.body(go);
    rb->setGravityScale(0);
    // The step above ran with gravity on, so both bodies are already falling; clearing the
    // velocity starts the push from rest.
    rb->setVelocity({});
    // dv = J / m, so reaching 100 from an impulse of 100 means a mass of 1, which is what a body
    // has when none is set.
    rb->addForce({100, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 100.0f, 1e-3f) << go->name;
  }
}

// Constraints hold a body against the simulation, not against a position written through its
// transform. Each case moves the body first, then gives it a velocity and lets gravity act, so a
// free axis drifts and a frozen one keeps the written value.
TEST(PhysicsBodies, PositionWritesUnderConstraints) {
  struct Case {
    const char* what;
    RigidbodyConstraints2D constraints;
    bool xHeld, yHeld;
  };
  const Case cases[] = {
      {"none", RigidbodyConstraints2D::None, false, false},
      {"freeze x", RigidbodyConstraints2D::FreezePositionX, true, false},
      {"freeze y", RigidbodyConstraints2D::FreezePositionY, false, true},
      {"freeze all", RigidbodyConstraints2D::FreezeAll, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.box("slope", {0, -2}, {20, 1});
    GameObject* go = s.box("thing", {0, 0}, {1, 1}, Body::Dynamic);
    Rigidbody2D* rb = s.body(go);
    rb->setConstraints(c.constraints);
    rb->setVelocity({3, 0});
    s.step();
    go->transform().setPosition({5, 4, 0});
    // The body is there at once, whatever it is frozen in.
    EXPECT_EQ(rb->position(), Vec2(5, 4));
    // No step has run since the write, so queries must see the new place at once too.
    EXPECT_TRUE(s.world.overlapPoint({5, 4}));
    rb->setVelocity({3, 0});
    // 20 steps are 0.4 s. A free x gains 3 * 0.4 = 1.2 and ends near 6.2, past the 5.5 limit; a
    // free y falls about 0.8 to near 3.2, below 3.5 and still far above the slope's top at -1.5.
    s.step(20);
    const Vec2 p = Scene::pos(go);
    if (c.xHeld) EXPECT_FLOAT_EQ(p.x, 5.0f);
    else EXPECT_GT(p.x, 5.5f);
    if (c.yHeld) EXPECT_FLOAT_EQ(p.y, 4.0f);
    else EXPECT_LT(p.y, 3.5f);
  }
}

// Takes one body from dynamic to kinematic, back, and on to static. The velocity outlives the
// kinematic spell and is set to zero by the static type.
TEST(PhysicsBodies, KinematicSwitchAndStaticType) {
  Scene s;
  GameObject* go = s.box("thing", {0, 10}, {1, 1}, Body::Dynamic);
  Rigidbody2D* rb = s.body(go);
  s.step(10);
  // Ten steps are 0.2 s of falling, about -1.96, well past the limit of -1. The value is kept to
  // show that the next five steps leave it alone.
  const float falling = rb->velocity().y;
  EXPECT_LT(falling, -1.0f);
  rb->setKinematic(true);  // keeps its velocity, gravity no longer acts
  s.step(5);
  EXPECT_FLOAT_EQ(rb->velocity().y, falling);
  rb->setKinematic(false);
  s.step();
  // Gravity adds to the kept velocity again; a body restarted from rest would have reached only
  // about -0.2 after this step.
  EXPECT_LT(rb->velocity().y, falling);
  rb->setBodyType(RigidbodyType2D::Static);
  EXPECT_EQ(rb->velocity(), Vec2(0, 0));
  const Vec2 held = Scene::pos(go);
  s.step(5);
  EXPECT_EQ(Scene::pos(go), held);
}

// The three boxes stand 5 apart and c moves away from the others, so no contact disturbs the
// speeds. Body a, with the default gravity scale, is the measure for b.
TEST(PhysicsBodies, GravityScaleAndDamping) {
  Scene s;
  GameObject* a = s.box("a", {0, 0}, {1, 1}, Body::Dynamic);
  GameObject* b = s.box("b", {5, 0}, {1, 1}, Body::Dynamic);
  GameObject* c = s.box("c", {10, 0}, {1, 1}, Body::Dynamic);
  s.body(b)->setGravityScale(0.3f);
  s.body(c)->setGravityScale(0);
  s.body(c)->setVelocity({4, 0});
  // With 5 here each step divides the velocity by 1 + 0.02 * 5 = 1.1, so ten steps leave 4 /
  // 1.1^10, about 1.54.
  s.body(c)->setLinearDamping(5);
  s.step(10);
  EXPECT_NEAR(s.body(b)->velocity().y, 0.3f * s.body(a)->velocity().y, 1e-3f);
  // Damping c takes 1 / (1 + 0.02 c) of the velocity each step.
  EXPECT_NEAR(s.body(c)->velocity().x, 4.0f * std::pow(1.0f / 1.1f, 10.0f), 1e-3f);
}

TEST(PhysicsBodies, BodyAddedAndRemovedAtRunTime) {
  // A platform without a body is static; given one it falls with what stands on it;
  // once the body is removed it stays where it is.
  Scene s;
  GameObject* plat = s.box("plat", {0, 0}, {3, 0.5f});
  // The crate's bottom starts at 0.3 and the platform's top is at 0.25, so it drops 0.05 and comes
  // to rest during the first 30 steps.
  GameObject* crate = s.box("crate", {0, 0.8f}, {1, 1}, Body::Dynamic);
  ContactLog* crateLog = s.log(crate);
  s.step(30);
  EXPECT_FLOAT_EQ(Scene::pos(plat).y, 0.0f);
  EXPECT_EQ(plat->getComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
  // Drops the landing's events, so that the check after the fall sees only what happened once the
  // platform had a body. A "leave" or a second "hit" there would mean the two came apart.
  crateLog->take();

  auto* rb = plat->addComponent<Rigidbody2D>();
  EXPECT_EQ(plat->getComponent<BoxCollider2D>()->attachedRigidbody(), rb);
  s.step(25);
  EXPECT_LT(Scene::pos(plat).y, -0.5f);
  // The crate rode down on it without losing the contact.
  for (const auto& e : crateLog->take()) EXPECT_EQ(e, "touch plat");

  destroy(rb);
  // destroy() does not detach at once: the removal goes through during this step, so the collider
  // is asked for its body only afterwards and the height is sampled after it as well.
  s.step();
  EXPECT_EQ(plat->getComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
  const float y = Scene::pos(plat).y;
  s.step(20);
  EXPECT_FLOAT_EQ(Scene::pos(plat).y, y);
  // The half heights 0.25 and 0.5 put the centres 0.75 apart when the faces meet; the tolerance
  // covers the small gap at rest.
  EXPECT_NEAR(Scene::pos(crate).y, y + 0.76f, 0.05f);  // back at rest on it
}

// Switching the simulation off must look like leaving to the others: the zone hears an exit, and a
// fresh enter when it is switched back on. The body keeps its place and velocity meanwhile.
TEST(PhysicsBodies, SimulatedOffLeavesAndComesBack) {
  Scene s;
  s.world.setGravity({0, 0});
  GameObject* zone = s.box("zone", {0, 0}, {4, 4}, Body::None, true);
  GameObject* thing = s.box("thing", {0, 0}, {1, 1}, Body::Dynamic);
  // The zone covers the same point, so the query below needs a layer of the thing's own to leave
  // the zone out.
  thing->setLayer(5);
  ContactLog* zoneLog = s.log(zone);
  Rigidbody2D* rb = s.body(thing);
  rb->setVelocity({1, 0});
  s.step();
  rb->setSimulated(false);
  // After one step at speed 1 the thing has moved about 0.02 and is deep inside the zone, so the
  // exit can come only from the switch.
  s.step(3);
  EXPECT_EQ(zoneLog->take(), (Events{"enter thing", "exit thing"}));
  const Vec2 held = Scene::pos(thing);
  EXPECT_EQ(s.world.overlapPoint(held, LayerMask::of(5)), nullptr);  // out of the queries as well
  rb->setSimulated(true);
  s.step();
  EXPECT_EQ(zoneLog->take(), (Events{"enter thing"}));
  EXPECT_GT(Scene::pos(thing).x, held.x);  // moving again with its old velocity
}

// A deactivated object's body stands still and drops out of the queries. On reactivation its
// velocity and its place in the queries are back before any step runs, and the next step carries
// on the fall.
TEST(PhysicsBodies, HiddenObjectLeavesAndComesBack) {
  Scene s;
  GameObject* thing = s.box("thing", {0, 10}, {1, 1}, Body::Dynamic);
  s.step(5);
  const Vec2 v = s.body(thing)->velocity();
  thing->setActive(false);
  s.step(10);
  EXPECT_EQ(s.world.overlapPoint(Scene::pos(thing)), nullptr);
  const float y = Scene::pos(thing).y;
  thing->setActive(true);
  EXPECT_EQ(s.body(thing)->velocity(), v);
  EXPECT_NE(s.world.overlapPoint(Scene::pos(thing)), nullptr);
  s.step();
  EXPECT_LT(Scene::pos(thing).y, y);
}

// Children without bodies of their own belong to the root's body, so a change of the root's scale
// must reshape them there. A mirrored shape that ends up the same is expected to keep its
// contacts; one that moves to the other side loses and gains them.
TEST(PhysicsBodies, MirroredChildCollidersFollowTheRootsScale) {
  Scene s;
  s.world.setGravity({0, 0});
  GameObject* root = s.object("player", {0, 0}, Body::Kinematic);
  GameObject* hit = s.box("hit", {1, 0}, {1, 1}, Body::None, true, root);
  // The child's position 1 plus this offset puts the centre at x = 1.5 and the box from 1 to 2.
  // Mirroring has to flip both parts: flipping the position alone would give -0.5 instead of -1.5.
  hit->getComponent<BoxCollider2D>()->setOffset({0.5f, 0});
  GameObject* body = s.box("body", {0, 0}, {0.5f, 2}, Body::None, true, root);  // symmetric
  GameObject* right = s.box("right", {1.5f, 0}, {0.2f, 0.2f}, Body::Dynamic);
  s.box("left", {-1.5f, 0}, {0.2f, 0.2f}, Body::Dynamic);
  s.box("core", {0, 0.8f}, {0.2f, 0.2f}, Body::Dynamic);
  ContactLog* bodyLog = s.log(body);
  ContactLog* hitLog = s.log(hit);
  s.step();
  EXPECT_EQ(hitLog->take(), (Events{"enter right"}));
  EXPECT_EQ(bodyLog->take(), (Events{"enter core"}));

  root->transform().setLocalScale({-1, 1, 1});  // turn to face left
  // The queries follow the turn before any step. The hit box has left 1.5, so only the small box
  // is found there; -1.9 lies in the hit box's new span, -2 to -1, but outside "left", which ends
  // at -1.6.
  EXPECT_EQ(s.world.overlapPoint({1.5f, 0}), right->getComponent<BoxCollider2D>());
  EXPECT_EQ(s.world.overlapPoint({-1.9f, 0}), hit->getComponent<BoxCollider2D>());
  EXPECT_NEAR(hit->getComponent<BoxCollider2D>()->bounds().center().x, -1.5f, 1e-3f);
  s.step();
  EXPECT_EQ(hitLog->take(), (Events{"exit right", "enter left"}));
  // The symmetric collider kept its contact through the turn.
  EXPECT_EQ(bodyLog->take(), (Events{"stay core"}));

  // A scaled root scales the shapes and offsets below it.
  root->transform().setLocalScale({2, 2, 1});
  // 2 * (1 + 0.5) = 3: the child's position and the collider's offset are both scaled. The
  // positive x scale also undoes the mirroring.
  EXPECT_NEAR(hit->getComponent<BoxCollider2D>()->bounds().center().x, 3.0f, 1e-3f);
  EXPECT_NEAR(hit->getComponent<BoxCollider2D>()->bounds().size().x, 2.0f, 0.05f);
}

TEST(PhysicsBodies, ChildBodiesMoveWithTheirParent) {
  Scene s;
  // Parented to a platform moved by its transform (as an animation does), a body rides along.
  GameObject* lift = s.box("lift", {0, 0}, {3, 0.5f}, Body::Kinematic);
  GameObject* rider = s.box("rider", {0, 0.76f}, {1, 1}, Body::Dynamic);
  // The rider starts 0.01 above the lift; these steps let it settle before it is parented.
  s.step(10);
  rider->setParent(lift);
  for (int i = 0; i < 25; ++i) {
    // 25 moves of 0.04 make 1.0. The rider must follow each one through its parent, not lag behind
    // as a box dragged by friction could.
    lift->transform().translate({0.04f, 0, 0}, true);
    s.step();
  }
  EXPECT_NEAR(Scene::pos(lift).x, 1.0f, 1e-4f);
  EXPECT_NEAR(Scene::pos(rider).x, 1.0f, 0.01f);
  EXPECT_NEAR(Scene::pos(rider).y, 0.76f, 0.02f);

  // Under a carrier moved by the simulation, a falling body keeps falling while carried.
  GameObject* carrier = s.object("carrier", {10, 10}, Body::Kinematic);
  // The position is local to the carrier, so the load starts at (10, 10). The carrier has no
  // collider, so nothing holds the load up.
  GameObject* load = s.box("load", {0, 0}, {0.5f, 0.5f}, Body::Dynamic, false, carrier);
  s.body(carrier)->setVelocity({2, 0});
  s.step(25);
  EXPECT_NEAR(Scene::pos(carrier).x, 11.0f, 1e-3f);
  EXPECT_NEAR(Scene::pos(load).x, 11.0f, 1e-3f);
  // 25 steps are t = 0.5 s, hence t * t = 0.25 and a fall of about 1.23; the tolerance leaves room
  // for the sum of steps differing from the formula.
  EXPECT_NEAR(Scene::pos(load).y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST(PhysicsBodies, BouncinessAndFriction) {
  Scene s;
  GameObject* floor = s.box("floor", {0, 0}, {40, 1});
  GameObject* ball = s.object("ball", {0, 3}, Body::Dynamic);
  // The first number is friction and the second bounciness. This material sits on the collider,
  // while the slider's is set on its body; both ways must work.
  ball->addComponent<CircleCollider2D>()->setMaterial({0.4f, 1.0f});
  GameObject* slider = s.box("slider", {10, 0.76f}, {1, 1}, Body::Dynamic);
  GameObject* sticky = s.box("sticky", {-10, 0.76f}, {1, 1}, Body::Dynamic);
  s.body(slider)->setMaterial({0.0f, 0.0f});
  // Lets the two boxes settle on the floor before they are pushed, so friction acts from the
  // start.
  s.step(5);
  s.body(slider)->setVelocity({3, 0});
  s.body(sticky)->setVelocity({-3, 0});
  float highest = -1;
  for (int i = 0; i < 60; ++i) {
    s.step();
    // Keeps the greatest upward speed of the run; the ball only falls until it hits, so a high
    // value means it bounced.
    if (s.body(ball)->velocity().y > highest) highest = s.body(ball)->velocity().y;
  }
  EXPECT_GT(highest, 4.0f);  // came back up
  EXPECT_NEAR(s.body(slider)->velocity().x, 3.0f, 0.01f);
  EXPECT_NEAR(s.body(sticky)->velocity().x, 0.0f, 0.01f);

  // Cleared, the ball lands and stays down.
  ball->getComponent<CircleCollider2D>()->clearMaterial();
  // Repeats the same drop from the same height at rest, so the material is the only difference
  // from the first run.
  ball->transform().setPosition({0, 3, 0});
  s.body(ball)->setVelocity({});
  highest = -1;
  for (int i = 0; i < 60; ++i) {
    s.step();
    // Heights under 1.2 limit the reading to the landing and what follows it.
    if (Scene::pos(ball).y < 1.2f) highest = std::max(highest, s.body(ball)->velocity().y);
  }
  EXPECT_LT(highest, 0.5f);
  (void)floor;
}

TEST(PhysicsBodies, NoStepWhileTimeStands) {
  Scene s;
  GameObject* thing = s.box("thing", {0, 10}, {1, 1}, Body::Dynamic);
  s.step(2);
  const long long steps = s.world.stepCount();
  const Vec2 held = Scene::pos(thing);
  Time::timeScale = 0;
  // 30 frames would be 0.6 s of simulation, yet no step may run.
  s.step(30);
  EXPECT_EQ(s.world.stepCount(), steps);
  EXPECT_EQ(Scene::pos(thing), held);
  // The scale is a static, not part of the scene: left at 0, the step below would do nothing.
  Time::timeScale = 1;
  s.step();
  // Exactly one more step: the time that stood still is not caught up.
  EXPECT_EQ(s.world.stepCount(), steps + 1);
}

// readField returns an error text, empty on success. The fields are read while the object is still
// being built, and the checks after the scope show that body and collider came up with them.
TEST(PhysicsBodies, SceneFieldsApplyWhenTheyWake) {
  Scene s;
  GameObject* go = s.rt.createObject("thing");
  Rigidbody2D* rb;
  BoxCollider2D* box;
  {
    Runtime::BuildScope build(s.rt);
    rb = go->addComponent<Rigidbody2D>();
    box = go->addComponent<BoxCollider2D>();
    LoadContext ctx;
    EXPECT_EQ(readField(*rb, "bodyType", 1, ctx), "");
    EXPECT_EQ(readField(*rb, "constraints", 4, ctx), "");
    EXPECT_EQ(readField(*rb, "gravityScale", 0.5, ctx), "");
    EXPECT_EQ(readField(*box, "size", Json::array({2, 3}), ctx), "");
    EXPECT_EQ(readField(*box, "isTrigger", true, ctx), "");
    EXPECT_EQ(readField(*box, "sharedMaterial", Json{{"friction", 0.1}, {"bounciness", 0.2}}, ctx), "");
    // An unknown key and a value of the wrong type must each give an error. The checks below also
    // show that the failed reads left the earlier material and size alone.
    EXPECT_NE(readField(*box, "sharedMaterial", Json{{"grip", 1}}, ctx), "");
    EXPECT_NE(readField(*box, "size", "big", ctx), "");
  }
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->material(), (PhysicsMaterial2D{0.1f, 0.2f}));
  EXPECT_NEAR(box->bounds().size().x, 2.0f, 0.05f);
  EXPECT_NEAR(box->bounds().size().y, 3.0f, 0.05f);
}
