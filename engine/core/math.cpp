#include "engine/core/math.h"

namespace tf {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

Quat axis_angle(float ax, float ay, float az, float degrees) {
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {std::cos(half), ax * s, ay * s, az * s};
}

float wrap_degrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Values within rounding of a full turn read as 0 so that 360 never shows up.
  if (d >= 359.9995f) d = 0;
  return d;
}
}  // namespace

Vec3 move_towards(Vec3 from, Vec3 to, float max_step) {
  Vec3 d = to - from;
  float len = d.length();
  if (len <= max_step || len == 0) return to;
  return from + d * (max_step / len);
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
          a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quat Quat::from_euler(Vec3 e) {
  // Applied z, then x, then y: q = qy * qx * qz.
  return axis_angle(0, 1, 0, e.y) * axis_angle(1, 0, 0, e.x) * axis_angle(0, 0, 1, e.z);
}

Vec3 Quat::to_euler() const {
  // Inverse of qy * qx * qz (rotation matrix R = Ry Rx Rz).
  float r12 = 2 * (y * z - w * x);  // -sin(x) sits at row 1, col 2
  float sx = -r12;
  if (sx > 1) sx = 1;
  if (sx < -1) sx = -1;
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.9999f) {
    float r02 = 2 * (x * z + w * y);
    float r22 = 1 - 2 * (x * x + y * y);
    float r10 = 2 * (x * y + w * z);
    float r11 = 1 - 2 * (x * x + z * z);
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    float r20 = 2 * (x * z - w * y);
    float r00 = 1 - 2 * (y * y + z * z);
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  return {wrap_degrees(ex * kRadToDeg), wrap_degrees(ey * kRadToDeg), wrap_degrees(ez * kRadToDeg)};
}

Vec3 Quat::rotate(Vec3 v) const {
  Quat p{0, v.x, v.y, v.z};
  Quat c{w, -x, -y, -z};
  Quat r = (*this) * p * c;
  return {r.x, r.y, r.z};
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  Vec3 cx = q.rotate({1, 0, 0}) * s.x;
  Vec3 cy = q.rotate({0, 1, 0}) * s.y;
  Vec3 cz = q.rotate({0, 0, 1}) * s.z;
  r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
  r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
  r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  return r;
}

Vec3 Mat4::transform_vector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {

Vec3 cross3(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 unit(Vec3 v) { return v * (1.0f / v.length()); }

/// Replaces the axes of a 3x3 part that a zero scale has flattened to nothing by unit axes
/// perpendicular to the remaining ones (right-handed, in column order), so that the part has an
/// inverse which brings points of the flattened space back exactly. Returns false when no axis
/// is flat.
bool fill_flat_axes(Vec3 (&axis)[3]) {
  constexpr float kFlat = 1e-12f;  // squared length below which an axis counts as flattened
  bool flat[3];
  int kept = 0;
  for (int i = 0; i < 3; ++i) {
    flat[i] = dot3(axis[i], axis[i]) < kFlat;
    kept += flat[i] ? 0 : 1;
  }
  if (kept == 3) return false;
  if (kept == 0) {
    axis[0] = {1, 0, 0};
    axis[1] = {0, 1, 0};
    axis[2] = {0, 0, 1};
    return true;
  }
  if (kept == 1) {
    const int k = flat[0] ? (flat[1] ? 2 : 1) : 0;
    const Vec3 a = unit(axis[k]);
    // The world axis least along `a`, made perpendicular to it.
    Vec3 e{1, 0, 0};
    if (std::fabs(a.y) < std::fabs(a.x) && std::fabs(a.y) <= std::fabs(a.z)) e = {0, 1, 0};
    else if (std::fabs(a.z) < std::fabs(a.x)) e = {0, 0, 1};
    const Vec3 u = unit(e - a * dot3(e, a));
    axis[(k + 1) % 3] = u;
    axis[(k + 2) % 3] = cross3(a, u);
    return true;
  }
  const int k = flat[0] ? 0 : (flat[1] ? 1 : 2);
  axis[k] = unit(cross3(axis[(k + 1) % 3], axis[(k + 2) % 3]));
  return true;
}

}  // namespace

Mat4 Mat4::inverse_affine() const {
  // A zero scale on some axis leaves no inverse; invert the part with the flattened axes filled
  // in instead: points in the flattened space come back exactly, and stay finite.
  Vec3 axis[3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
  const Mat4* source = this;
  Mat4 filled;
  if (fill_flat_axes(axis)) {
    filled = *this;
    for (int c = 0; c < 3; ++c) {
      filled.m[4 * c] = axis[c].x;
      filled.m[4 * c + 1] = axis[c].y;
      filled.m[4 * c + 2] = axis[c].z;
    }
    source = &filled;
  }
  const float* n = source->m;
  // Invert the 3x3 part by cofactors, then the translation.
  const float a = n[0], b = n[4], c = n[8], d = n[1], e = n[5], f = n[9], g = n[2], h = n[6], i = n[10];
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 r;
  if (det == 0) return r;
  float inv = 1.0f / det;
  r.m[0] = A * inv;
  r.m[1] = B * inv;
  r.m[2] = C * inv;
  r.m[4] = -(b * i - c * h) * inv;
  r.m[5] = (a * i - c * g) * inv;
  r.m[6] = -(a * h - b * g) * inv;
  r.m[8] = (b * f - c * e) * inv;
  r.m[9] = -(a * f - c * d) * inv;
  r.m[10] = (a * e - b * d) * inv;
  Vec3 t{m[12], m[13], m[14]};
  Vec3 it = r.transform_vector(t);
  r.m[12] = -it.x;
  r.m[13] = -it.y;
  r.m[14] = -it.z;
  return r;
}

}  // namespace tf
