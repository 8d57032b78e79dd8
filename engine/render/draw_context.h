// engine/render/draw_context.h — what a Drawable draws into: the main camera's view of the frame
// and the draw list being built. Everything added is in window pixels (top-left origin, y down).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/platform/draw_list.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_quad.h"

namespace tf {

class DrawContext {
 public:
  /// `out` must outlive the context. Its items are written over from the first, so that what
  /// they held is reused rather than made anew (a picture's path keeps its memory from frame to
  /// frame); the ones not written over go when the context ends.
  DrawContext(const CameraView& view, DrawList& out) : view_(view), out_(out) {}
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  /// The main camera on the current screen.
  const CameraView& view() const { return view_; }
  /// Window pixels (top-left origin, y down) of a world point.
  Vec2 world_to_window(Vec3 world) const { return view_.world_to_window(world); }
  /// Window pixels per world unit.
  float pixels_per_unit() const { return view_.pixels_per_unit(); }

  /// Adds a sprite at its natural size around its pivot, placed by `world`, tinted by `color`
  /// (multiplied with the picture, alpha included), cut to `fill` 0..1 from the picture's left.
  /// With `memo`, the drawable's own from the frame before, an unchanged sprite is not projected again.
  void add_sprite(const Sprite& sprite, const Mat4& world, Color color, float fill = 1, QuadMemo* memo = nullptr);
  /// Adds a picture ("" for a flat colour) stretched over `local` (world units in the object
  /// space of `world`); see picture_quad().
  void add_picture(const std::string& picture, const Rect& local, const Mat4& world, Color color, float fill = 1,
                   QuadMemo* memo = nullptr);
  /// Adds a quad already in window pixels. Quads wholly outside the window or fully transparent
  /// are left out.
  void add_quad(DrawQuad quad);
  /// Adds a text label already in window pixels.
  void add_text(DrawText text);

 private:
  // The next item to write, made the given kind; the part of the other kind is at its default, as
  // in a new item. It counts once kept().
  DrawItem& next_item(DrawItem::Kind kind);
  void kept() { ++used_; }
  bool shows(const DrawQuad& quad) const;

  CameraView view_;
  DrawList& out_;
  size_t used_ = 0;  // items of out_ written so far
};

}  // namespace tf
