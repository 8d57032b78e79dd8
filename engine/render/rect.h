// engine/render/rect.h — an axis-aligned rectangle in the xy plane (world units or pixels, as the
// user says), for sprite bounds and the camera's visible area.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace tf {

struct Rect {
  Vec2 min, max;

  Vec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
  Vec2 size() const { return {max.x - min.x, max.y - min.y}; }
  /// True when `p` lies inside or on the edge.
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  /// True when the two rectangles share at least an edge point.
  bool overlaps(const Rect& o) const { return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y; }
  /// The smallest rectangle holding every one of `n` points (n > 0).
  static Rect around(const Vec2* points, int n) {
    Rect r{points[0], points[0]};
    for (int i = 1; i < n; ++i) {
      r.min = {std::min(r.min.x, points[i].x), std::min(r.min.y, points[i].y)};
      r.max = {std::max(r.max.x, points[i].x), std::max(r.max.y, points[i].y)};
    }
    return r;
  }
  friend bool operator==(const Rect& a, const Rect& b) { return a.min == b.min && a.max == b.max; }
};

}  // namespace tf
