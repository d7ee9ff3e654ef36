// Small value types shared by the whole engine: vectors, colours and a few helpers.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {

// Supplies the plain value types and helpers for vectors, colours and interpolation. The
// arithmetic operators return new values, apart from the compound ones on Vector3, which change it
// in place. Equality compares members exactly, with no tolerance, so results of separate
// calculations may differ by rounding alone.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = kPi / 180.0f;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked, so callers must rule out zero first.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected, landing at z = 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
};

// Colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
  // A default colour is opaque white, which leaves another colour unchanged when multiplied with
  // it; use Clear for nothing visible.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB or 0xRRGGBBAA given as text digits elsewhere; here from bytes.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    // Values are not clamped: 255 gives 1, and anything above it goes past 1.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

// t is not limited to 0..1, so it can extrapolate: from 10 to 20 with t = 1.5 gives 25. Pass t
// through Clamp01 to stay between the ends.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rotates (x, y) by `degrees` counter-clockwise.
inline Vector2 Rotate(Vector2 v, float degrees) {
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  // Turning (1, 0) by 90 gives about (0, 1). That is counter-clockwise with y pointing up; where y
  // grows downwards it looks clockwise.
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The lowest and highest corner of a set of points (none: both at the origin).
struct Extent {
  Vector2 min, max;
};
inline Extent ExtentOf(std::span<const Vector2> points) {
  if (points.empty()) return {};
  // Starts from the first point because starting from zero would pull the origin in: (5, 5) and
  // (8, 6) must give a lowest corner of (5, 5), not (0, 0).
  Extent e{points[0], points[0]};
  for (const Vector2& p : points) {
    e.min.x = std::min(e.min.x, p.x);
    e.max.x = std::max(e.max.x, p.x);
    e.min.y = std::min(e.min.y, p.y);
    e.max.y = std::max(e.max.y, p.y);
  }
  return e;
}

}  // namespace engine
