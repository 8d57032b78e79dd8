// engine/core/math.h — small value types for positions, rotations and colours.
// Knows nothing of objects or scenes. Angles are degrees unless a name says radians.
#pragma once

#include <cmath>

namespace tf {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec2 xy() const { return {x, y}; }
};

/// Moves `from` towards `to` by at most `max_step` (world units); never overshoots.
Vec3 move_towards(Vec3 from, Vec3 to, float max_step);

/// Linear interpolation; `t` is not clamped.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }

/// An RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
  friend Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color green() { return {0, 1, 0, 1}; }
  static Color red() { return {1, 0, 0, 1}; }
};

/// A unit quaternion for composing rotations; the public API speaks Euler degrees.
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
  /// From Euler degrees, applied about z first, then x, then y (the usual order of 2D-first engines).
  static Quat from_euler(Vec3 degrees);
  /// Back to Euler degrees in [0, 360), the same order as `from_euler`.
  Vec3 to_euler() const;
  friend Quat operator*(Quat a, Quat b);
  Vec3 rotate(Vec3 v) const;
};

/// A column-major 4x4 affine matrix; enough for transform chains and projecting quads.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 trs(Vec3 translation, Quat rotation, Vec3 scale);
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  // Inline: the draw list projects every corner of every picture through it.
  Vec3 transform_point(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 transform_vector(Vec3 v) const;
  /// The inverse of an affine matrix (no projection part). An axis that a zero scale has flattened
  /// is inverted as a unit axis perpendicular to the others, so the result stays finite and the
  /// points of the flattened space map back exactly (a child placed in world space under an
  /// object scaled (0.5, 0.5, 0) lands where asked, on that object's plane).
  Mat4 inverse_affine() const;
};

}  // namespace tf
