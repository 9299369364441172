#include "engine/object/math.h"

#include <algorithm>
#include <numbers>

namespace eng {
namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
float wrap360(float d) {
  if (d == 0) return d;  // what the steps below give for either zero, without them
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  // Snap tiny values so that round trips of whole angles stay whole.
  if (std::fabs(r - std::round(r)) < 1e-3f) r = std::round(r);
  return r == 360.0f ? 0.0f : r;
}
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  Vec3 a = axis.normalized();
  float h = degrees * kDeg * 0.5f, s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
  // Rotation about z first, then x, then y.
  return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::cross(u, v) * 2.0f;
  return v + t * w + Vec3::cross(u, t);
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): R = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  // asin and atan2 give a zero (of its sign) back for a zero over a positive value:
  // most rotations turn about z alone, and skip them.
  float ex = sinX == 0 ? sinX : std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.9999f) {
    const float ny = 2.0f * (x * z + w * y), dy = 1.0f - 2.0f * (x * x + y * y);
    ey = ny == 0 && dy > 0 ? ny : std::atan2(ny, dy);
    const float nz = 2.0f * (x * y + w * z), dz = 1.0f - 2.0f * (x * x + z * z);
    ez = nz == 0 && dz > 0 ? nz : std::atan2(nz, dz);
  } else {
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {wrap360(ex / kDeg), wrap360(ey / kDeg), wrap360(ez / kDeg)};
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

}  // namespace eng
