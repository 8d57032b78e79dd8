#include "engine/render/sprite_quad.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tf {

bool place_picture_quad(const CameraView& view, const Rect& local, const Mat4& world, Color color, float fill,
                        DrawQuad& q) {
  if (!(fill > 0)) return false;
  fill = std::min(fill, 1.0f);
  const float x0 = local.min.x, x1 = local.max.x, y0 = local.min.y, y1 = local.max.y;
  const float cut = x0 + (x1 - x0) * fill;
  const Vec3 corners[4] = {{x0, y0, 0}, {cut, y0, 0}, {cut, y1, 0}, {x0, y1, 0}};
  // Projected into locals first: `q` is written only at the end, so the view and the matrix are
  // not read again after each corner (a float written through `q` might, for all the compiler
  // knows, be one of theirs).
  const CameraView v = view;
  Vec2 window[4];
  for (int i = 0; i < 4; ++i) window[i] = v.world_to_window(world.transform_point(corners[i]));
  // The whole picture's projected edges, so a fill animation does not change the raster size.
  // Uncut, the bottom-right corner is that edge's end already.
  const Vec2 origin = window[0];
  const Vec2 right = (cut == x1 ? window[1] : v.world_to_window(world.transform_point({x1, y0, 0}))) - origin;
  const Vec2 up = window[3] - origin;
  for (int i = 0; i < 4; ++i) q.corners[i] = window[i];
  q.uv[0] = {0, 1};
  q.uv[1] = {fill, 1};
  q.uv[2] = {fill, 0};
  q.uv[3] = {0, 0};
  q.color = color;
  q.raster_width = std::max(1.0f, right.length());
  q.raster_height = std::max(1.0f, up.length());
  return true;
}

namespace {

template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0;
}

void copy_geometry(const DrawQuad& from, DrawQuad& to) {
  std::copy(std::begin(from.corners), std::end(from.corners), to.corners);
  std::copy(std::begin(from.uv), std::end(from.uv), to.uv);
  to.color = from.color;
  to.raster_width = from.raster_width;
  to.raster_height = from.raster_height;
}

}  // namespace

bool place_picture_quad(const CameraView& view, const Rect& local, const Mat4& world, Color color, float fill,
                        DrawQuad& q, QuadMemo& memo) {
  const bool same = memo.kept && same_bits(memo.world, world) && same_bits(memo.local, local) &&
                    same_bits(memo.color, color) && same_bits(memo.fill, fill) && same_bits(memo.view, view);
  if (!same) {
    memo.kept = place_picture_quad(view, local, world, color, fill, memo.quad);
    if (!memo.kept) return false;
    memo.view = view;
    memo.local = local;
    memo.world = world;
    memo.color = color;
    memo.fill = fill;
  }
  copy_geometry(memo.quad, q);
  return true;
}

std::optional<DrawQuad> picture_quad(const CameraView& view, std::string picture, const Rect& local, const Mat4& world,
                                     Color color, float fill) {
  DrawQuad q;
  if (!place_picture_quad(view, local, world, color, fill, q)) return std::nullopt;
  q.picture = std::move(picture);
  return q;
}

std::optional<DrawQuad> sprite_quad(const CameraView& view, const Sprite& sprite, const Mat4& world, Color color,
                                    float fill) {
  return picture_quad(view, sprite.picture, sprite.local_rect(), world, color, fill);
}

Rect projected_bounds(const Rect& local, const Mat4& world) {
  Vec2 pts[4];
  const Vec3 corners[4] = {{local.min.x, local.min.y, 0}, {local.max.x, local.min.y, 0},
                           {local.max.x, local.max.y, 0}, {local.min.x, local.max.y, 0}};
  for (int i = 0; i < 4; ++i) pts[i] = world.transform_point(corners[i]).xy();
  return Rect::around(pts, 4);
}

}  // namespace tf
