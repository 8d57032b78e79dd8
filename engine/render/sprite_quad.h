// engine/render/sprite_quad.h — the projected quad of a picture placed by a world matrix: the
// one piece of geometry every sprite, image and panel is drawn with.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/draw_list.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/render/sprite.h"

namespace tf {

/// The quad of a picture that covers `local` (in the object space of `world`, world units), as
/// `view` shows it, in window pixels (top-left origin). Corners come in picture order (its
/// bottom-left, bottom-right, top-right, top-left), so turns and mirrors are exact. `fill` 0..1
/// keeps that part of the picture from its left edge (the quad and its uvs are cut alike);
/// nothing for fill <= 0. raster_width/height give the whole picture's on-screen size (at least 1
/// pixel each), whatever the fill. `picture` "" is a flat colour quad.
std::optional<DrawQuad> picture_quad(const CameraView& view, std::string picture, const Rect& local, const Mat4& world,
                                     Color color, float fill = 1);

/// picture_quad written into `q`, all of it but its picture, which is left as it was (a list built
/// over the last frame's items keeps each path's memory): false, with `q` untouched, for fill <= 0.
bool place_picture_quad(const CameraView& view, const Rect& local, const Mat4& world, Color color, float fill,
                        DrawQuad& q);

/// What place_picture_quad was last given and made, kept by a drawable from frame to frame: a
/// picture that neither moved nor changed, seen by a camera that stayed, is not projected again.
struct QuadMemo {
  CameraView view;
  Rect local;
  Mat4 world;
  Color color;
  float fill = 0;
  bool kept = false;
  DrawQuad quad;  // all but its picture
};

/// place_picture_quad, or what it made the last time `memo` saw the same inputs bit for bit.
bool place_picture_quad(const CameraView& view, const Rect& local, const Mat4& world, Color color, float fill,
                        DrawQuad& q, QuadMemo& memo);

/// picture_quad for a sprite at its natural size around its pivot.
std::optional<DrawQuad> sprite_quad(const CameraView& view, const Sprite& sprite, const Mat4& world, Color color,
                                    float fill = 1);

/// The axis-aligned world box of `local` placed by `world`, projected along z (world units).
Rect projected_bounds(const Rect& local, const Mat4& world);

}  // namespace tf
