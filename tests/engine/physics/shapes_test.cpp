// Collider shapes: convex pieces of outlines, capsules, edges and chains.
#include <cmath>

#include "tests/engine/physics/fixture.h"

using namespace eng;
using namespace phys_test;

namespace {
// Sums the cross products of neighbouring points, with the last joined to the first by the modulo.
// The sign gives the winding: a counter-clockwise unit square gives 1, a clockwise one -1. An
// empty list gives 0.
float area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}
}  // namespace

TEST(PhysicsShapes, ConvexPiecesCoverTheOutline) {
  struct Case {
    const char* what;
    std::vector<Vec2> outline;
    size_t maxPieces;
    float area;
  };
  // The L is 3 + 2 = 5 and the U is 3 + 2 + 2 = 7. The expected area is positive for the clockwise
  // square too, because pieces have to come out counter-clockwise. A limit of 0 pieces means that
  // nothing may be returned.
  const Case cases[] = {
      {"square, one piece", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
      {"collinear and repeated points dropped", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 1},
      {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 2, 5},
      {"U shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3, 7},
      {"decagon: convex but over 8 points", {}, 3, 0},
      {"a line is no outline", {{0, 0}, {1, 0}, {2, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Vec2> outline = c.outline;
    float expectArea = c.area;
    // An empty outline with a piece limit marks the decagon, whose points are computed here, 36
    // degrees apart on the unit circle. Its expected area is measured on the outline itself.
    if (outline.empty() && c.maxPieces) {
      for (int i = 0; i < 10; ++i) outline.push_back({std::cos(i * 0.6283185f), std::sin(i * 0.6283185f)});
      expectArea = area(outline);
    }
    auto pieces = convexPieces(outline);
    // Only an upper limit, so a split into fewer pieces passes as well.
    EXPECT_LE(pieces.size(), c.maxPieces);
    if (c.maxPieces) {
      EXPECT_GE(pieces.size(), 1u);
    }
    float total = 0;
    for (const auto& p : pieces) {
      EXPECT_GE(p.size(), 3u);
      // This limit is why the ten-point outline must be split, although it is already convex.
      EXPECT_LE(p.size(), 8u);
      EXPECT_GT(area(p), 0.0f);  // counter-clockwise
      for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
        // The cross product of a to b and a to d is negative on a right turn. The small tolerance
        // allows for rounding where three points are nearly in line.
        EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), -1e-5f);  // convex
      }
      total += area(p);
    }
    // A part left out or covered twice would shift the sum away from the outline's area.
    EXPECT_NEAR(total, expectArea, 1e-4f);
  }
}

// The objects stand 10 apart, farther than any of them reaches, so a probe can only meet the shape
// it is meant for.
TEST(PhysicsShapes, EachKindHasItsShape) {
  Scene s;
  GameObject* ell = s.object("ell", {0, 0});
  ell->addComponent<PolygonCollider2D>()->setPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
  GameObject* pill = s.object("pill", {10, 0});
  pill->addComponent<CapsuleCollider2D>()->setSize({1, 3});
  GameObject* flat = s.object("flat", {20, 0});
  auto* flatCap = flat->addComponent<CapsuleCollider2D>();
  flatCap->setSize({3, 1});
  // With this direction the 3 is the length along x, and the round ends are centred at x = 19 and
  // 21.
  flatCap->setDirection(CapsuleDirection2D::Horizontal);
  GameObject* ball = s.object("ball", {30, 0});
  auto* circle = ball->addComponent<CircleCollider2D>();
  circle->setRadius(0.5f);
  circle->setOffset({0, 1});
  GameObject* line = s.object("line", {40, 0});
  line->addComponent<EdgeCollider2D>()->setPoints({{-1, 0}, {0, 1}, {1, 0}});
  GameObject* ring = s.object("ring", {50, 0});
  // Only the four corners are given. The chain joins the last to the first itself, which makes the
  // left side at x = 49.
  ring->addComponent<ChainCollider2D>()->setPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});

  struct Probe {
    Vec2 p;
    bool inside;
  };
  // The capsule's upper end is a circle of radius 0.5 around (10, 1). The point (10.45, 1.45) is
  // 0.64 from that centre, outside the capsule though within its bounding box. The circle is
  // raised by 1 and covers y from 0.5 to 1.5, so 0.4 lies just below it.
  const Probe probes[] = {
      {{0.5f, 2.5f}, true},   {{2.5f, 0.5f}, true},    {{2, 2}, false},        // the L and its notch
      {{10, 1.45f}, true},    {{10.45f, 1.45f}, false},                         // the capsule's round end
      {{21.45f, 0}, true},    {{21.45f, 0.45f}, false},                         // lying down
      {{30, 1.4f}, true},     {{30, 0.4f}, false},                              // offset circle
      {{40, 0.5f}, false},    {{50, 0}, false},                                 // lines enclose nothing
  };
  for (const Probe& pr : probes) {
    SCOPED_TRACE(testing::Message() << pr.p.x << ", " << pr.p.y);
    EXPECT_EQ(s.world.overlapPoint(pr.p) != nullptr, pr.inside);
  }
  // Lines are solid from both sides.
  EXPECT_NEAR(s.world.raycast({40, 3}, {0, -1}, 10).point.y, 1.0f, 1e-3f);
  // The line falls from (40, 1) to (41, 0), so at x = 40.5 it is at y = 0.5.
  EXPECT_NEAR(s.world.raycast({40.5f, -3}, {0, 1}, 10).point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(s.world.raycast({50, 0}, {1, 0}, 10).point.x, 51.0f, 1e-3f);  // from inside the ring
  EXPECT_NEAR(s.world.raycast({47, 0.5f}, {1, 0}, 10).point.x, 49.0f, 1e-3f);  // the closing edge

  // A crate inside the ring falls onto its bottom edge and rests there.
  GameObject* crate = s.box("crate", {50, 0}, {0.3f, 0.3f}, Body::Dynamic);
  s.step(60);
  // The bottom edge is at y = -1 and the crate is 0.15 from centre to side, which gives -0.85.
  EXPECT_NEAR(Scene::pos(crate).y, -0.85f, 0.03f);
}

TEST(PhysicsShapes, DegenerateShapesAreLeftOut) {
  Scene s;
  // A box with no width has no area to make a shape from. The collider stays on its object but is
  // not found by queries.
  GameObject* flat = s.box("flat", {0, 0}, {0, 1});
  GameObject* shrunk = s.box("shrunk", {5, 0});
  // Here the size is fine and the scale makes it vanish, so the scale has to be looked at as well.
  shrunk->transform().setLocalScale({0, 0, 1});
  s.step();
  EXPECT_EQ(s.world.overlapPoint({0, 0}), nullptr);
  EXPECT_EQ(s.world.overlapPoint({5, 0}), nullptr);
  shrunk->transform().setLocalScale({1, 1, 1});  // grown back: solid again
  // Asked without a step in between: the query itself must notice the new scale.
  EXPECT_NE(s.world.overlapPoint({5, 0}), nullptr);
  (void)flat;
}
