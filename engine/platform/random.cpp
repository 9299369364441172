/*
 * Draws uniform numbers and points from one shared generator state. The integer range() and
 * value() take their bits from nextBits(); the float range() scales value(), and the point helpers
 * call the float range() once per coordinate. Because the state is shared, each draw shifts what
 * later callers get, so adding or reordering draws changes a seeded run.
 */
#include "engine/platform/random.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/time/statics.h"

namespace eng {
namespace {

// xoshiro256** seeded through splitmix64: small, fast, and the same on every platform.
struct Source {
  std::uint64_t s[4]{};

  static std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  void seed(std::uint64_t v) {
    // splitmix advances v on each pass, so the four words come from four different inputs. Its
    // mixing is one-to-one, so at most one word can be zero; an all-zero state would make next()
    // return 0 for ever. A seed of 0 therefore works too.
    for (auto& w : s) w = splitmix(v);
  }
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t next() {
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};

// Built on first use, so reset() can already run while g_seeded is being initialised at start-up.
Source& source() {
  static Source src;
  return src;
}
std::optional<std::uint64_t>& launch() {
  static std::optional<std::uint64_t> seed;
  return seed;
}

std::uint64_t entropy() {
  std::uint64_t v = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  try {
    std::random_device rd;
    v ^= (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  } catch (...) {
    // The clock alone will do.
  }
  return v;
}

const bool g_seeded = (Random::reset(), true);
StaticReset g_resetRandom([] { Random::reset(); });

}  // namespace

void Random::setLaunchSeed(std::optional<std::uint64_t> seed) {
  launch() = seed;
  reset();
}
std::optional<std::uint64_t> Random::launchSeed() { return launch(); }
void Random::setSeed(std::uint64_t seed) { source().seed(seed); }
void Random::reset() { source().seed(launch() ? *launch() : entropy()); }

std::uint64_t Random::nextBits() {
  (void)g_seeded;
  return source().next();
}

float Random::unitFromBits(std::uint32_t bits24) {
  return static_cast<float>(bits24 & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

int Random::range(int minInclusive, int maxExclusive) {
  // Equal ends draw nothing, so the sequence does not advance.
  if (minInclusive == maxExclusive) return minInclusive;
  // Below min: (max, min], the same span turned round.
  long long lo = minInclusive, hi = maxExclusive;
  // range(5, 2) becomes lo 3, hi 6 and gives 3, 4 or 5. The sums are done in long long because
  // INT_MAX + 1, or the span from INT_MIN to INT_MAX, would overflow an int.
  if (hi < lo) {
    lo = static_cast<long long>(maxExclusive) + 1;
    hi = static_cast<long long>(minInclusive) + 1;
  }
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t x;
  do x = nextBits();
  while (x >= limit);
  return static_cast<int>(lo + static_cast<long long>(x % span));
}

// Keeps the top 24 bits, as many as a float's significand holds, so each of them converts exactly.
float Random::value() { return unitFromBits(static_cast<std::uint32_t>(nextBits() >> 40)); }

float Random::range(float minInclusive, float maxInclusive) {
  const float t = value();
  const float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding must not step outside the ends.
  return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

Vec3 Random::insideUnitSphere() {
  // Redraws until the point falls in the ball, which fills about 52% of the cube. The number of
  // draws used therefore varies from call to call. Braces evaluate left to right, so a seed gives
  // x, y and z in a fixed order.
  for (;;) {
    Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (Vec3::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (Vec2::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace eng
