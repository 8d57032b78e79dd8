/*
 * Projects a flat picture rectangle through its world matrix and the camera view into window
 * pixels. Sprites go through the same path as other pictures, with their local rectangle and
 * picture file filled in. The bounds function stops at world space and needs no camera.
 */
#include "engine/render/sprite_quad.h"

#include <algorithm>

namespace tf {

std::optional<DrawQuad> picture_quad(const CameraView& view, std::string picture, const Rect& local, const Mat4& world,
                                     Color color, float fill) {
  // The negated test also turns away NaN.
  if (!(fill > 0)) return std::nullopt;
  fill = std::min(fill, 1.0f);
  const float x0 = local.min.x, x1 = local.max.x, y0 = local.min.y, y1 = local.max.y;
  // With x from 0 to 2 and fill 0.25 the cut is at 0.5, and u ends at 0.25 too, so the picture is
  // cropped, not squeezed.
  const float cut = x0 + (x1 - x0) * fill;
  const Vec3 corners[4] = {{x0, y0, 0}, {cut, y0, 0}, {cut, y1, 0}, {x0, y1, 0}};
  DrawQuad q;
  q.picture = std::move(picture);
  for (int i = 0; i < 4; ++i) q.corners[i] = view.world_to_window(world.transform_point(corners[i]));
  // v runs downward, so the bottom corners get 1 and the top ones 0.
  q.uv[0] = {0, 1};
  q.uv[1] = {fill, 1};
  q.uv[2] = {fill, 0};
  q.uv[3] = {0, 0};
  q.color = color;
  // The whole picture's projected edges, so a fill animation does not change the raster size.
  Vec2 origin = q.corners[0];
  Vec2 right = view.world_to_window(world.transform_point({x1, y0, 0})) - origin;
  Vec2 up = q.corners[3] - origin;
  q.raster_width = std::max(1.0f, right.length());
  q.raster_height = std::max(1.0f, up.length());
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
