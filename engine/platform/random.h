#pragma once
// The one process-wide uniform random source. Seeded with --seed it repeats the same
// sequence run after run; without a seed it starts from the system's entropy.
//
// Each new runtime (and so each test) restarts the source: from the launch seed when
// one was given, else from fresh entropy. setSeed restarts it at once.
#include <cstdint>
#include <optional>

#include "engine/object/math.h"

namespace eng {

class Random {
 public:
  // The seed given at launch (--seed), kept through every reset; none for entropy.
  static void setLaunchSeed(std::optional<std::uint64_t> seed);
  static std::optional<std::uint64_t> launchSeed();
  // Restarts the sequence from this seed now.
  static void setSeed(std::uint64_t seed);
  // Back to the launch seed, or entropy (what each new runtime does).
  static void reset();

  // An integer in [minInclusive, maxExclusive); equal ends give that value; when
  // max is below min the range is (max, min].
  static int range(int minInclusive, int maxExclusive);
  // A float in [min, max], both ends included (either order).
  static float range(float minInclusive, float maxInclusive);
  // A float in [0, 1], both ends included.
  static float value();
  // A point inside (or on) the unit sphere / circle.
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();

  // The raw source: 64 random bits.
  static std::uint64_t nextBits();
  // How 24 random bits become a value in [0, 1]: 0 gives 0, 0xFFFFFF gives 1.
  static float unitFromBits(std::uint32_t bits24);
};

}  // namespace eng
