#pragma once
// A float that always lies in [0, 1]: writes outside are held at the nearest end.
// Used for volumes, fill amounts and other fractions that the host keeps in range
// on every write, including writes from scene data.
#include <algorithm>
#include <cmath>

#include "engine/behaviour/reflect.h"

namespace eng {

class Clamped01 {
 public:
  constexpr Clamped01() = default;
  Clamped01(float v) : v_(clamp(v)) {}  // NOLINT: implicit on purpose, reads like a float
  Clamped01& operator=(float v) {
    v_ = clamp(v);
    return *this;
  }
  Clamped01& operator+=(float d) { return *this = v_ + d; }
  Clamped01& operator-=(float d) { return *this = v_ - d; }
  Clamped01& operator*=(float f) { return *this = v_ * f; }
  operator float() const { return v_; }
  float value() const { return v_; }

 private:
  static float clamp(float v) {
    if (std::isnan(v)) return 0.0f;
    return std::min(std::max(v, 0.0f), 1.0f);
  }
  float v_ = 0.0f;
};

template <>
struct FieldCodec<Clamped01> {
  static std::string read(const Json& j, Clamped01& v, LoadContext&) {
    if (!j.is_number()) return "expected a number, found " + jsonKindName(j);
    v = j.get<float>();
    return {};
  }
  static Json write(const Clamped01& v) { return v.value(); }
};

}  // namespace eng
