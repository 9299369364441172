// The random source: repeatable with a seed, and its ranges hold at their ends.
#include <gtest/gtest.h>

#include <climits>

#include "engine/engine.h"
#include "engine/platform/random.h"

namespace {

using eng::Random;

// Covers both kinds of seed. setSeed restarts the one sequence that the static calls share. The
// launch seed is kept apart from it: although 43 was set and drawn from in between, the new
// runtime begins again at 42.
TEST(Random, TheSameSeedGivesTheSameSequenceAndTheLaunchSeedSurvivesResets) {
  eng::Runtime rt;
  auto draw = [] {
    std::vector<int> v;
    // Twenty draws from a thousand values make it practically impossible for seeds 42 and 43 to
    // agree by chance.
    for (int i = 0; i < 20; ++i) v.push_back(Random::range(0, 1000));
    return v;
  };
  Random::setSeed(42);
  const auto first = draw();
  Random::setSeed(42);
  EXPECT_EQ(draw(), first);
  Random::setSeed(43);
  EXPECT_NE(draw(), first);

  Random::setLaunchSeed(42);
  { eng::Runtime again; EXPECT_EQ(draw(), first) << "each runtime starts from the launch seed"; }
  // The launch seed outlives this test's runtimes, so it is taken away again for the tests that
  // follow.
  Random::setLaunchSeed(std::nullopt);
}

TEST(Random, IntegerRangesExcludeTheTopAndHoldAtTheirEnds) {
  Random::setSeed(7);
  struct Case {
    int lo, hi;
    int expectMin, expectMax;  // what the draws must span exactly
  } cases[] = {
      {5, 5, 5, 5},       // equal ends give that value
      {0, 1, 0, 0},       // a one-value range
      {0, 3, 0, 2},       // top excluded
      {-2, 2, -2, 1},
      {3, 0, 1, 3},       // reversed: (max, min]
      {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
      {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
  };
  // The widest case has four values, so 2000 draws practically surely meet both ends. Comparing
  // the extremes exactly catches a value outside the range as well as an end that is never
  // reached.
  for (auto& c : cases) {
    int seenMin = INT_MAX, seenMax = INT_MIN;
    for (int i = 0; i < 2000; ++i) {
      int v = Random::range(c.lo, c.hi);
      seenMin = std::min(seenMin, v);
      seenMax = std::max(seenMax, v);
    }
    EXPECT_EQ(seenMin, c.expectMin) << c.lo << ".." << c.hi;
    EXPECT_EQ(seenMax, c.expectMax) << c.lo << ".." << c.hi;
  }
  // The width of this range, 4294967295, does not fit in an int.
  for (int i = 0; i < 2000; ++i) EXPECT_NE(Random::range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatRangesIncludeBothEnds) {
  EXPECT_EQ(Random::unitFromBits(0), 0.0f);
  // The highest 24-bit value must give exactly 1, and the one below it, 16777214 / 16777215, must
  // not round up to 1.
  EXPECT_EQ(Random::unitFromBits(0xFFFFFF), 1.0f);
  EXPECT_LT(Random::unitFromBits(0xFFFFFE), 1.0f);
  Random::setSeed(99);
  for (int i = 0; i < 5000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    float r = Random::range(-1.5f, 2.5f);
    ASSERT_GE(r, -1.5f);
    ASSERT_LE(r, 2.5f);
    float rev = Random::range(3.0f, 1.0f);
    ASSERT_GE(rev, 1.0f);
    ASSERT_LE(rev, 3.0f);
    eng::Vec3 p = Random::insideUnitSphere();
    ASSERT_LE(eng::Vec3::dot(p, p), 1.0f);
  }
  EXPECT_EQ(Random::range(2.0f, 2.0f), 2.0f);
}

}  // namespace
