// Rays, lines and overlaps: edges, masks, triggers, rays from inside a collider.
#include "tests/engine/physics/fixture.h"

using namespace eng;
using namespace phys_test;

namespace {

// A unit box "target" at the origin on layer 3, a trigger box "zone" at x = 5 on layer 1.
struct QueryScene : Scene {
  GameObject* target;
  GameObject* zone;
  QueryScene() {
    target = box("target", {0, 0});
    target->setLayer(3);
    zone = box("zone", {5, 0}, {1, 1}, Body::None, true);
    zone->setLayer(1);
  }
  // Gives "-" for a miss, so a table can state a hit or a miss in one string.
  std::string name(const RaycastHit2D& h) { return h ? h.collider->gameObject().name : "-"; }
};

}  // namespace

TEST(PhysicsQueries, RaysAtTheirEdges) {
  struct Case {
    const char* what;
    Vec2 origin, dir;
    float length;
    int mask;
    std::string hit;
    float distance;
  };
  // The target's near face is at x = -0.5, 2.5 from the start, and the lengths 2.49 and 2.51 fall
  // on either side of it. The direction {10, 0} still gives 2.5, so length and distance are in
  // world units whatever the vector's size. Masks are bit sets: 10 is 2 + 8, layers 1 and 3; 4 is
  // layer 2; 2 is layer 1; -1 has every bit set. The zone's face is at 4.5, which is 7.5 from x =
  // -3 and 4.5 from the origin.
  const Case cases[] = {
      {"just reaching the face", {-3, 0}, {1, 0}, 2.51f, -1, "target", 2.5f},
      {"stopping short of it", {-3, 0}, {1, 0}, 2.49f, -1, "-", 0},
      {"direction need not be a unit", {-3, 0}, {10, 0}, 2.51f, -1, "target", 2.5f},
      {"grazing the corner line misses above it", {-3, 0.52f}, {1, 0}, 10, -1, "-", 0},
      {"mask value 10 is layers 1 and 3", {-3, 0}, {1, 0}, 10, 10, "target", 2.5f},
      {"mask of layer 2 only", {-3, 0}, {1, 0}, 10, 4, "-", 0},
      {"mask of layer 1: passes the target, hits the trigger", {-3, 0}, {1, 0}, 10, 2, "zone", 7.5f},
      {"from inside the target: it is not reported, the next one is", {0, 0}, {1, 0}, 10, -1, "zone", 4.5f},
      {"from inside the trigger going away", {5, 0}, {1, 0}, 10, -1, "-", 0},
      {"zero direction", {-3, 0}, {0, 0}, 10, -1, "-", 0},
      {"zero length", {-3, 0}, {1, 0}, 0, -1, "-", 0},
  };
  QueryScene s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit2D h = s.world.raycast(c.origin, c.dir, c.length, c.mask);
    EXPECT_EQ(s.name(h), c.hit);
    if (h) {
      EXPECT_NEAR(h.distance, c.distance, 1e-4f);
      // This and the normal check hold because each case that hits runs along +x. A new case in
      // another direction would need its own expected values.
      EXPECT_NEAR(h.point.x, c.origin.x + c.distance, 1e-4f);
      EXPECT_NEAR(h.normal.x, -1.0f, 1e-4f);
    }
  }
}

TEST(PhysicsQueries, TriggersAndStartsInsideFollowTheSettings) {
  QueryScene s;
  // The setting covers rays and overlaps alike. The ray from x = 3 would otherwise meet the zone
  // at 4.5.
  s.world.queriesHitTriggers = false;
  EXPECT_FALSE(s.world.raycast({3, 0}, {1, 0}, 10));
  EXPECT_EQ(s.world.overlapCircle({5, 0}, 0.2f), nullptr);
  s.world.queriesHitTriggers = true;
  EXPECT_EQ(s.name(s.world.raycast({3, 0}, {1, 0}, 10)), "zone");

  s.world.queriesStartInColliders = true;
  RaycastHit2D h = s.world.raycast({0, 0}, {0, 1}, 10);
  EXPECT_EQ(s.name(h), "target");
  // A collider the ray starts in is reported at distance 0. As no face was crossed, the normal is
  // the reverse of the ray's direction: (0, -1) for a ray going up.
  EXPECT_FLOAT_EQ(h.distance, 0.0f);
  EXPECT_NEAR(h.normal.y, -1.0f, 1e-6f);
}

TEST(PhysicsQueries, StartInsideChosenPerCallLeavesTheWorldsRuleAlone) {
  QueryScene s;
  // Spans y from 3.5 to 4.5, so a ray from y = 0.2 meets it after 3.3.
  s.box("wall beyond", {0, 4}, {3, 1});
  // Runs under both world settings, so the argument given per call has to win over each of them.
  for (bool worldReports : {false, true}) {
    SCOPED_TRACE(worldReports ? "world reports starts inside" : "world skips them");
    s.world.queriesStartInColliders = worldReports;
    // From inside the target, straight up: the push-out ray reports the wall it stands in.
    RaycastHit2D in = s.world.raycast({0, 0.2f}, {0, 1}, 10, -1, StartInside::Report);
    EXPECT_EQ(s.name(in), "target");
    EXPECT_FLOAT_EQ(in.distance, 0.0f);
    EXPECT_FLOAT_EQ(in.fraction, 0.0f);
    EXPECT_NEAR(in.point.y, 0.2f, 1e-6f) << "at the ray's start";
    EXPECT_NEAR(in.normal.y, -1.0f, 1e-6f);
    auto all = s.world.raycastAll({0, 0.2f}, {0, 1}, 10, -1, StartInside::Report);
    ASSERT_EQ(all.size(), 2u);
    // The collider around the start takes the first place at distance 0, and the wall follows.
    EXPECT_EQ(s.name(all[1]), "wall beyond");
    EXPECT_NEAR(all[1].distance, 3.3f, 1e-4f);
    // The line ends at y = 2, short of the wall at 3.5. Only the target can be found, and a query
    // that skips it finds nothing, as the "-" further down shows.
    EXPECT_EQ(s.name(s.world.linecast({0, 0.2f}, {0, 2}, -1, StartInside::Report)), "target");
    EXPECT_EQ(s.name(s.world.raycast({0, 0.2f}, {0, 1}, 10, -1, StartInside::Skip)), "wall beyond");

    EXPECT_EQ(s.world.queriesStartInColliders, worldReports) << "the setting is not touched";
    // The other queries keep the world's rule.
    EXPECT_EQ(s.name(s.world.raycast({0, 0.2f}, {0, 1}, 10)), worldReports ? "target" : "wall beyond");
    EXPECT_EQ(s.name(s.world.linecast({0, 0.2f}, {0, 2})), worldReports ? "target" : "-");
    EXPECT_EQ(s.world.raycastAll({0, 0.2f}, {0, 1}, 10).size(), worldReports ? 2u : 1u);
    // The static call has to reach the same world, whichever setting that world has at the moment.
    EXPECT_EQ(s.name(Physics2D::raycast({0, 0.2f}, {0, 1}, 10, -1, StartInside::Report)), "target");
  }
}

TEST(PhysicsQueries, RaycastAllAndLinecast) {
  QueryScene s;
  s.box("far", {9, 0});
  auto all = s.world.raycastAll({-3, 0}, {1, 0}, 20);
  std::vector<std::string> names;
  for (auto& h : all) names.push_back(s.name(h));
  // Hits come nearest first: 2.5, 7.5 and 11.5 from the start.
  EXPECT_EQ(names, (std::vector<std::string>{"target", "zone", "far"}));
  EXPECT_LT(all[0].distance, all[1].distance);

  // The face is at x = -0.5. Ending at -0.4 crosses it, ending at -0.6 does not.
  EXPECT_EQ(s.name(s.world.linecast({-3, 0}, {-0.4f, 0})), "target");
  EXPECT_EQ(s.name(s.world.linecast({-3, 0}, {-0.6f, 0})), "-");
  EXPECT_EQ(s.name(s.world.linecast({3, 0}, {-3, 0})), "target");  // either way along
  // Coming from the right, the line meets the face at x = 0.5, whose normal is +x.
  EXPECT_NEAR(s.world.linecast({3, 0}, {-3, 0}).normal.x, 1.0f, 1e-4f);
  // Both ends are the same point, so the line has no direction; the result is a miss.
  EXPECT_EQ(s.name(s.world.linecast({1, 1}, {1, 1})), "-");
}

TEST(PhysicsQueries, ACompoundColliderIsNotHitFromInside) {
  // An L made of two convex pieces, and a capsule of three: a ray starting in one piece
  // must not report the collider through the inner seam of another.
  Scene s;
  GameObject* ell = s.object("ell", {0, 0});
  // The corner at (1, 1) points inwards, so no single convex piece can cover this outline.
  ell->addComponent<PolygonCollider2D>()->setPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
  GameObject* pill = s.object("pill", {10, 0});
  pill->addComponent<CapsuleCollider2D>()->setSize({1, 3});
  // The start lies where the two arms meet. The ray leaves the shape at x = 3 and ends at 5.5,
  // before the pill at 9.5, so a hit could only come from the L itself.
  EXPECT_FALSE(s.world.raycast({0.5f, 0.5f}, {1, 0}, 5));
  EXPECT_FALSE(s.world.raycast({0.5f, 0.5f}, {0, 1}, 5));
  EXPECT_FALSE(s.world.raycast({0.5f, 2.5f}, {0, -1}, 5));
  EXPECT_FALSE(s.world.raycast({10, 0}, {0, 1}, 10));
  EXPECT_EQ(s.world.raycastAll({10, 0}, {0, 1}, 10).size(), 0u);
  RaycastHit2D h = s.world.raycast({10, 5}, {0, -1}, 10);
  ASSERT_TRUE(h);
  // The capsule is 3 tall around y = 0, so from outside the ray stops at its top, y = 1.5.
  EXPECT_NEAR(h.point.y, 1.5f, 1e-3f);
}

TEST(PhysicsQueries, OverlapCircleAtItsEdge) {
  struct Case {
    const char* what;
    Vec2 center;
    float radius;
    int mask;
    std::vector<std::string> found;
  };
  // The target's side is at x = 0.5, so a centre at 0.8 is 0.3 away, between the radii 0.28 and
  // 0.32. The corner probe is (0.04, -0.04) off the corner, a distance of 0.057 against a radius
  // of 0.06. The circle at 2.5 covers x from 0.4 to 4.6 and so touches both boxes. Mask 8 is layer
  // 3 alone, mask 2 is layer 1 alone.
  const Case cases[] = {
      {"just apart", {0.8f, 0}, 0.28f, -1, {}},
      {"just touching", {0.8f, 0}, 0.32f, -1, {"target"}},
      {"inside", {0, 0}, 0.1f, -1, {"target"}},
      {"a ground probe under the target's corner", {0.54f, -0.54f}, 0.06f, -1, {"target"}},
      {"masked out", {0, 0}, 0.1f, 2, {}},
      {"reaching both", {2.5f, 0}, 2.1f, -1, {"target", "zone"}},
      {"reaching both, one masked", {2.5f, 0}, 2.1f, 8, {"target"}},
  };
  QueryScene s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    for (Collider2D* col : s.world.overlapCircleAll(c.center, c.radius, c.mask)) names.push_back(col->gameObject().name);
    // Sorted because the order of the found colliders is not part of what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.found);
    Collider2D* first = s.world.overlapCircle(c.center, c.radius, c.mask);
    // Checks only that the single query finds something exactly when the full one does, not which
    // collider it picks.
    EXPECT_EQ(first != nullptr, !c.found.empty());
  }
}

TEST(PhysicsQueries, SeeWritesAtOnce) {
  // A position written this frame is what the next query sees, body or no body.
  QueryScene s;
  GameObject* crate = s.box("crate", {20, 0}, {1, 1}, Body::Dynamic);
  // Lets the world simulate the crate once at its old place, so the write below has to replace a
  // position the body already has.
  s.step();
  crate->transform().setPosition({-10, 0, 0});
  s.target->transform().setPosition({-20, 0, 0});
  EXPECT_EQ(s.name(s.world.raycast({-12, 0}, {1, 0}, 5)), "crate");
  EXPECT_EQ(s.name(s.world.raycast({-22, 0}, {1, 0}, 5)), "target");
  // The target's old place must be empty at once, not only its new place filled.
  EXPECT_EQ(s.world.overlapPoint({0, 0}), nullptr);
  s.target->getComponent<BoxCollider2D>()->setSize({4, 4});
  // Around x = -20 the new size spans -22 to -18. The point -18.2 would lie outside the old unit
  // box.
  EXPECT_NE(s.world.overlapPoint({-18.2f, 0}), nullptr);
  EXPECT_NE(s.world.overlapBox({-18, 1.9f}, {0.5f, 0.5f}, 45), nullptr);
  // Turned by 45 degrees, the box reaches 0.354 up and down. From y = 2.5 it gets down to 2.146,
  // above the target's top at 2.
  EXPECT_EQ(s.world.overlapBox({-18, 2.5f}, {0.5f, 0.5f}, 45), nullptr);
}
