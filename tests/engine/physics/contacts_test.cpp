// Trigger and collision callbacks: sequences, receivers, layers, kinematic triggers.
#include <functional>

#include "tests/engine/physics/fixture.h"

using namespace eng;
using namespace phys_test;

namespace {

// A static trigger zone and a dynamic box resting inside it (no gravity).
struct ZoneScene : Scene {
  GameObject* zone;
  GameObject* mover;
  ContactLog* zoneLog;
  // Lives on the mover and goes with it, so a case that destroys the mover sets this to null.
  ContactLog* moverLog;
  // The mover sits in the middle of the zone, and with no gravity it stays there unless a test
  // moves it. Both logs are in place before the first step, so the first enter is caught.
  ZoneScene() {
    world.setGravity({0, 0});
    zone = box("zone", {0, 0}, {4, 4}, Body::None, true);
    mover = box("mover", {0, 0}, {1, 1}, Body::Dynamic);
    zoneLog = log(zone);
    moverLog = log(mover);
  }
};

}  // namespace

// Each case acts on a fresh scene, and both sides' logs are compared whole and in order. Nothing
// is taken out in between, so a missing, extra or swapped event fails.
TEST(PhysicsContacts, TriggerSequences) {
  struct Case {
    const char* what;
    std::function<void(ZoneScene&)> run;
    Events zone;
    Events mover;
  };
  const Case cases[] = {
      {"stay fires every step while overlapping", [](ZoneScene& s) { s.step(3); },
       {"enter mover", "stay mover", "stay mover"}, {"enter zone", "stay zone", "stay zone"}},
      {"the other collider disabled: exit after the next step, then silence",
       [](ZoneScene& s) {
         s.step();
         s.mover->getComponent<BoxCollider2D>()->setEnabled(false);
         // The first of these steps reports the exit; the second is there to show that nothing
         // follows it.
         s.step(2);
       },
       {"enter mover", "exit mover"}, {"enter zone", "exit zone"}},
      {"the other object deactivated: only the active side hears the exit",
       [](ZoneScene& s) {
         s.step();
         // The mover's log goes inactive with its object and so gets no exit, while the zone's
         // does.
         s.mover->setActive(false);
         s.step(2);
       },
       {"enter mover", "exit mover"}, {"enter zone"}},
      {"the other object removed: exit at its removal",
       [](ZoneScene& s) {
         s.step();
         // The removal waits until late in the next step: contacts are still reported first, which
         // gives the "stay", and the exit follows when the object goes.
         destroy(s.mover);
         s.moverLog = nullptr;
         s.step(2);
       },
       {"enter mover", "stay mover", "exit mover"}, {}},
      {"the other collider removed, its object kept: exit at the removal, to the other side",
       [](ZoneScene& s) {
         s.step();
         // Only the collider goes, so the mover's log lives on. It still gets the stay of the last
         // step, but the exit reaches the zone alone.
         destroy(s.mover->getComponent<BoxCollider2D>());
         s.step(2);
       },
       {"enter mover", "stay mover", "exit mover"}, {"enter zone", "stay zone"}},
      {"re-enabled before any step: exit and a fresh enter",
       [](ZoneScene& s) {
         s.step();
         auto* c = s.mover->getComponent<BoxCollider2D>();
         c->setEnabled(false);
         // Both switches fall between two steps, so the pair overlaps before and after. It must
         // still count as broken and made anew, not as a "stay".
         c->setEnabled(true);
         s.step();
       },
       {"enter mover", "exit mover", "enter mover"}, {"enter zone", "exit zone", "enter zone"}},
      {"reactivated later: a fresh enter",
       [](ZoneScene& s) {
         s.step();
         s.mover->setActive(false);
         s.step();
         // The mover's log heard nothing while inactive, so its list has two enters in a row with
         // no exit between them.
         s.mover->setActive(true);
         s.step();
       },
       {"enter mover", "exit mover", "enter mover"}, {"enter zone", "enter zone"}},
      {"moved out: exit on the next step",
       [](ZoneScene& s) {
         s.step();
         // Contact ends beyond 2 + 0.5 = 2.5 from the centre, so 10 is well outside.
         s.mover->transform().setPosition({10, 0, 0});
         s.step(2);
       },
       {"enter mover", "exit mover"}, {"enter zone", "exit zone"}},
      {"the zone's own collider disabled: its object, still active, hears the exit too",
       [](ZoneScene& s) {
         s.step();
         s.zone->getComponent<BoxCollider2D>()->setEnabled(false);
         s.step();
       },
       {"enter mover", "exit mover"}, {"enter zone", "exit zone"}},
      {"switched to solid: the trigger pair exits and a collision starts",
       [](ZoneScene& s) {
         s.step();
         // The overlap itself does not change, only its kind: the same step closes the trigger
         // pair and then opens a collision.
         s.zone->getComponent<BoxCollider2D>()->setTrigger(false);
         s.step();
       },
       {"enter mover", "exit mover", "hit mover"}, {"enter zone", "exit zone", "hit zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZoneScene s;
    c.run(s);
    EXPECT_EQ(s.zoneLog->events, c.zone);
    // The log is null when the case destroyed the mover; there is then no second list to compare.
    if (s.moverLog) {
      EXPECT_EQ(s.moverLog->events, c.mover);
    }
  }
}

// "late" covers 0.75 to 1.25 on both axes and the mover ends at 0.5, so they do not touch and the
// newcomer's log holds the zone alone. In the zone's log the new contact comes before the
// continuing one.
TEST(PhysicsContacts, SpawnedOverlappingGetsAnEnter) {
  ZoneScene s;
  s.step(2);
  s.zoneLog->take();
  GameObject* late = s.box("late", {1, 1}, {0.5f, 0.5f}, Body::Dynamic);
  ContactLog* lateLog = s.log(late);
  s.step();
  EXPECT_EQ(s.zoneLog->take(), (Events{"enter late", "stay mover"}));
  EXPECT_EQ(lateLog->take(), (Events{"enter zone"}));
}

TEST(PhysicsContacts, RemovedTogetherTellOnlyTheSurvivors) {
  // The zone and the mover go in one removal: neither hears of the other, a third does.
  ZoneScene s;
  // Larger than the zone and the mover, and outside their parent, so it overlaps both and outlives
  // them.
  GameObject* witness = s.box("witness", {0, 0}, {6, 6}, Body::None, true);
  ContactLog* witnessLog = s.log(witness);
  GameObject* parent = s.rt.createObject("parent");
  s.zone->setParent(parent);
  s.mover->setParent(parent);
  s.step();
  EXPECT_EQ(witnessLog->take(), (Events{"enter mover"}));  // two static triggers never meet
  // Takes both children in one removal. Their logs are not read here: ContactLog itself fails the
  // test if a contact reaches it after its onDestroy.
  destroy(parent);
  s.step();
  // As with a single object, the step still reports the overlap before the removal ends it.
  EXPECT_EQ(witnessLog->take(), (Events{"stay mover", "exit mover"}));
  s.step();
  EXPECT_TRUE(witnessLog->events.empty());
  EXPECT_EQ(s.world.bodyCount(), 1);  // the witness's own static body
}

// The hit box has no body of its own and belongs to the player's. A contact is told to the object
// holding the collider and to the one holding the body, while the other side is told the
// collider's object.
TEST(PhysicsContacts, DeliveredToColliderObjectAndBodyObject) {
  Scene s;
  s.world.setGravity({0, 0});
  GameObject* player = s.object("player", {0, 0}, Body::Kinematic);
  GameObject* hit = s.box("hit", {1, 0}, {1, 1}, Body::None, true, player);
  // Reaches x = 0.25, short of the enemy's left edge at 0.5, so the hit box is the only one of the
  // player's colliders that meets the enemy.
  player->addComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
  GameObject* enemy = s.box("enemy", {1, 0}, {1, 1}, Body::Dynamic);
  ContactLog* playerLog = s.log(player);
  ContactLog* hitLog = s.log(hit);
  ContactLog* enemyLog = s.log(enemy);
  // A disabled behaviour still hears its contacts.
  hitLog->setEnabled(false);
  s.step();
  EXPECT_EQ(hitLog->events, (Events{"enter enemy"}));
  EXPECT_EQ(playerLog->events, (Events{"enter enemy"}));  // the body's object, once
  // Named after the hit box, not after the player whose body it belongs to.
  EXPECT_EQ(enemyLog->events, (Events{"enter hit"}));
  EXPECT_EQ(hit->getComponent<BoxCollider2D>()->attachedRigidbody(), s.body(player));

  // Disabled, the hit box still reports its exit to the body's object.
  hit->getComponent<BoxCollider2D>()->setEnabled(false);
  s.step();
  EXPECT_EQ(playerLog->events, (Events{"enter enemy", "exit enemy"}));
}

TEST(PhysicsContacts, KinematicAndStaticTriggers) {
  // A kinematic mover pushed through something by writing its position, as projectiles are.
  struct Case {
    const char* what;
    Body mover;
    bool moverTrigger;
    Body other;
    bool otherTrigger;
    // Whether the pair should be reported at all. In the reported cases at least one side has a
    // body that is not static and at least one is a trigger.
    bool reports;
  };
  const Case cases[] = {
      {"kinematic trigger through a static solid", Body::Kinematic, true, Body::None, false, true},
      {"kinematic solid through a static trigger", Body::Kinematic, false, Body::None, true, true},
      {"kinematic trigger through a static-body trigger", Body::Kinematic, true, Body::Static, true, true},
      {"kinematic trigger through a kinematic solid", Body::Kinematic, true, Body::Kinematic, false, true},
      {"kinematic solid through a static solid: no contact", Body::Kinematic, false, Body::None, false, false},
      {"static trigger over a static solid: no contact", Body::None, true, Body::None, false, false},
      {"dynamic solid through a static trigger", Body::Dynamic, false, Body::None, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.world.setGravity({0, 0});
    GameObject* wall = s.box("wall", {0, 0}, {1, 4}, c.other, c.otherTrigger);
    GameObject* shot = s.box("shot", {-3, 0}, {0.5f, 0.5f}, c.mover, c.moverTrigger);
    ContactLog* wallLog = s.log(wall);
    ContactLog* shotLog = s.log(shot);
    for (int i = 0; i < 12; ++i) {
      // Twelve moves of 0.5 take the shot from -3 to 3. The half widths add up to 0.75, so it
      // overlaps the wall at -0.5, 0 and 0.5 and is clear of it before and after, which gives both
      // a start and an end.
      shot->transform().translate({0.5f, 0, 0}, true);
      // Leaves the position writes as the shot's only motion. The null check is needed because a
      // shot without a body is among the cases.
      if (s.body(shot) && s.body(shot)->bodyType() == RigidbodyType2D::Dynamic) s.body(shot)->setVelocity({});
      s.step();
    }
    // Keeps only the ends of the sequence, since the number of stays between them is not what is
    // tested. The empty check comes first because front() on an empty vector is undefined.
    auto firstAndLast = [](const Events& e) {
      return e.empty() ? Events{} : Events{e.front(), e.back()};
    };
    if (c.reports) {
      // One trigger is enough to make the pair a trigger pair; only two solids would give hit and
      // leave.
      const bool trig = c.moverTrigger || c.otherTrigger;
      EXPECT_EQ(firstAndLast(shotLog->events),
                (Events{trig ? "enter wall" : "hit wall", trig ? "exit wall" : "leave wall"}));
      EXPECT_EQ(firstAndLast(wallLog->events),
                (Events{trig ? "enter shot" : "hit shot", trig ? "exit shot" : "leave shot"}));
    } else {
      EXPECT_TRUE(shotLog->events.empty());
      EXPECT_TRUE(wallLog->events.empty());
    }
  }
}

TEST(PhysicsContacts, CollisionGivesPointsNormalsAndImpactVelocity) {
  Scene s;
  GameObject* floor = s.box("floor", {0, 0}, {10, 1});
  GameObject* crate = s.box("crate", {0, 3}, {1, 1}, Body::Dynamic);
  ContactLog* floorLog = s.log(floor);
  ContactLog* crateLog = s.log(crate);
  // Stops at the first event, because the log overwrites its copied velocity and points with each
  // collision. The limit of 100 steps ends the loop if nothing is ever hit.
  for (int i = 0; i < 100 && crateLog->events.empty(); ++i) s.step();
  ASSERT_EQ(crateLog->events, (Events{"hit floor"}));
  EXPECT_EQ(floorLog->events, (Events{"hit crate"}));
  // The crate fell about 2 units: it hit at some 6 units per second.
  EXPECT_GT(crateLog->relativeVelocity.y, 5.0f);
  EXPECT_NEAR(crateLog->relativeVelocity.x, 0.0f, 1e-3f);
  EXPECT_NEAR(floorLog->relativeVelocity.y, -crateLog->relativeVelocity.y, 1e-4f);
  // A box lying flat on a box touches at two points.
  ASSERT_EQ(crateLog->contacts.size(), 2u);
  for (const auto& cp : crateLog->contacts) {
    // The normal points from the other side towards the receiver: up for the crate, down for the
    // floor. The points lie at 0.5, the floor's top.
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(cp.point.y, 0.5f, 0.05f);
  }
  EXPECT_NEAR(floorLog->contacts.at(0).normal.y, -1.0f, 1e-4f);
  EXPECT_EQ(crateLog->otherBody, nullptr);  // the floor has no body
  EXPECT_EQ(floorLog->otherBody, s.body(crate));

  crateLog->take();
  s.step(3);
  EXPECT_EQ(crateLog->take(), (Events{"touch floor", "touch floor", "touch floor"}));
  EXPECT_NEAR(crateLog->relativeVelocity.y, 0.0f, 0.05f);  // resting

  crate->transform().setPosition({0, 5, 0});
  s.step();
  EXPECT_EQ(crateLog->take(), (Events{"leave floor"}));
  // A "leave" has no touching points left to report, and the log's copy is overwritten with that
  // empty list.
  EXPECT_TRUE(crateLog->contacts.empty());
}

// A dynamic box inside a static trigger would be reported after one step, so silence can come only
// from the matrix.
TEST(PhysicsContacts, LayerMatrixFilters) {
  struct Case {
    const char* what;
    int layerA, layerB;
    std::pair<int, int> ruledOut;  // pair the matrix rules out, or (-1, -1)
    bool contact;
  };
  const Case cases[] = {
      {"default: every layer meets every other", 0, 9, {-1, -1}, true},
      {"the ruled-out pair", 9, 10, {9, 10}, false},
      {"the ruled-out pair, either order", 10, 9, {9, 10}, false},
      {"other pairs of those layers still meet", 9, 12, {9, 10}, true},
      {"a layer against itself", 31, 31, {31, 31}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    // The pair is given in one order while a case may assign the layers in the other; the rule has
    // to hold both ways.
    if (c.ruledOut.first >= 0) s.world.setLayersCollide(c.ruledOut.first, c.ruledOut.second, false);
    GameObject* a = s.box("a", {0, 0}, {2, 2}, Body::None, true);
    GameObject* b = s.box("b", {0, 0}, {1, 1}, Body::Dynamic);
    a->setLayer(c.layerA);
    b->setLayer(c.layerB);
    ContactLog* aLog = s.log(a);
    s.step();
    // One step gives a single "enter" if the layers meet and nothing otherwise.
    EXPECT_EQ(aLog->events.size(), c.contact ? 1u : 0u);
  }
}

TEST(PhysicsContacts, LayerChangeAtRunTimeTakesEffect) {
  Scene s;
  // Set before anything exists, but without effect at first: crate and floor both start on layer
  // 0.
  s.world.setLayersCollide(0, 12, false);
  GameObject* floor = s.box("floor", {0, 0}, {10, 1});
  GameObject* crate = s.box("crate", {0, 1.2f}, {1, 1}, Body::Dynamic);
  ContactLog* crateLog = s.log(crate);
  s.step(30);
  EXPECT_NEAR(Scene::pos(crate).y, 1.0f, 0.05f);  // resting on the floor
  crateLog->take();
  crate->setLayer(12);  // broken objects fall through the floor
  // The resting contact has to be dropped although neither object was moved.
  s.step(2);
  EXPECT_EQ(crateLog->take(), (Events{"leave floor"}));
  s.step(30);
  // The crate rested at 1.0; a centre below 0 is past the middle of the floor, so it is truly
  // falling through.
  EXPECT_LT(Scene::pos(crate).y, 0.0f);
  (void)floor;
}

namespace {
// On its first contact, adds a 3D collider: the first one of the run, so the 3D world
// comes into being in the middle of the physics step.
class Spawner : public Behaviour {
  ENG_TYPE(Spawner)
  void onTriggerEnter2D(Collider2D&) override {
    // The flag keeps later enters from adding a second collider.
    if (!done) gameObject().addComponent<SphereCollider>();
    done = true;
  }
  bool done = false;
};
}  // namespace
// There are no fields to list; the cast only keeps the unused parameter quiet.
ENG_REFLECT_NAMED(Spawner, "PhysTestSpawner") { (void)r; }

namespace {
// Counts how often the runtime steps it.
struct Counter : System {
  int steps = 0;
  void fixedStep(float) override { ++steps; }
};
}  // namespace

// The new world joins the runtime's systems while these are being stepped. The test checks that
// the step in progress and the later ones still reach the systems behind the physics world.
TEST(PhysicsContacts, ACallbackMayBringANewSystemIntoBeing) {
  ZoneScene s;
  Counter& counter = s.rt.system<Counter>();  // runs after the physics world
  s.zone->addComponent<Spawner>();
  // findSystem only looks and may return null, whereas system() brings the system into being. Were
  // the 3D world already there, the rest would prove nothing.
  ASSERT_EQ(s.rt.findSystem<PhysicsWorld3D>(), nullptr);
  s.step(3);
  EXPECT_NE(s.rt.findSystem<PhysicsWorld3D>(), nullptr);
  EXPECT_NE(s.zone->getComponent<SphereCollider>(), nullptr);
  // One call per step: the counter was neither skipped nor run twice in the step that added a
  // system.
  EXPECT_EQ(counter.steps, 3);
}
