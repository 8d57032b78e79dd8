// engine/render/draw_context.h — what a Drawable draws into: the main camera's view of the frame
// and the draw list being built. Everything added is in window pixels (top-left origin, y down).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/platform/draw_list.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/render/sprite.h"

namespace tf {

class DrawContext {
 public:
  /// `out` must outlive the context; items are appended to it.
  DrawContext(const CameraView& view, DrawList& out) : view_(view), out_(out) {}

  /// The main camera on the current screen.
  const CameraView& view() const { return view_; }
  /// Window pixels (top-left origin, y down) of a world point.
  Vec2 world_to_window(Vec3 world) const { return view_.world_to_window(world); }
  /// Window pixels per world unit.
  float pixels_per_unit() const { return view_.pixels_per_unit(); }

  /// Adds a sprite at its natural size around its pivot, placed by `world`, tinted by `color`
  /// (multiplied with the picture, alpha included), cut to `fill` 0..1 from the picture's left.
  void add_sprite(const Sprite& sprite, const Mat4& world, Color color, float fill = 1);
  /// Adds a picture ("" for a flat colour) stretched over `local` (world units in the object
  /// space of `world`); see picture_quad().
  void add_picture(const std::string& picture, const Rect& local, const Mat4& world, Color color, float fill = 1);
  /// Adds a quad already in window pixels. Quads wholly outside the window or fully transparent
  /// are left out.
  void add_quad(DrawQuad quad);
  /// Adds a text label already in window pixels.
  void add_text(DrawText text);

 private:
  CameraView view_;
  DrawList& out_;
};

}  // namespace tf
