/*
 * Supplies the plain value types and small float helpers that transforms are built on. Vectors and
 * rotations are passed by value, and their operators return new values except for += and -=.
 * Rotations combine by multiplication and turn a vector when multiplied with it, with the
 * right-hand side applied first. Equality compares components exactly, with no tolerance, so
 * results of arithmetic that should match may still differ.
 */
#pragma once
// Small value types: 2D and 3D vectors, colours with unclamped components, rotations.
#include <cmath>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; enough for comparing lengths, provided the other side is squared too.
  float sqrMagnitude() const { return x * x + y * y; }
  Vec2 normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less give the zero vector instead of a division by almost nothing,
    // so the result is not always of length 1. (3, 4) gives (0.6, 0.8).
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands on the plane z =
  // 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
  }
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The result is at right angles to both and changes sign when they are swapped: x cross y gives
  // (0, 0, 1).
  static Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
};

// Components are not clamped: scene data may store 0..255 and read it back as such.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// A unit quaternion. Euler angles are in degrees, applied z, then x, then y.
struct Quat {
  // The defaults are the identity, the rotation that turns nothing.
  float x = 0, y = 0, z = 0, w = 1;
  static Quat identity() { return {}; }
  static Quat euler(Vec3 degrees);
  static Quat axisAngle(Vec3 axis, float degrees);
  Vec3 eulerAngles() const;  // each in [0, 360)
  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const;  // rotates v
  // Flipping the sign of x, y and z inverts only a quaternion of unit length.
  Quat inverse() const { return {-x, -y, -z, w}; }
  // A quaternion and its negation turn vectors alike but compare as different.
  bool operator==(const Quat&) const = default;
};

// Steps by at most maxDelta and does not overshoot: from 0 towards 10 by 3 gives 3, from 9 it
// gives exactly 10.
float moveTowards(float current, float target, float maxDelta);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
float clamp01(float v);

}  // namespace eng
