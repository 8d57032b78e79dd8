// engine/platform/draw_list.h — what one frame shows, as the backends draw it: textured quads and
// text in draw order. Built by engine/render from the scene; drawn by a backend with no other
// knowledge of the scene. Coordinates are window pixels with the origin at the TOP-LEFT, y down
// (the runtime's own screen space is bottom-left/y-up; the render model converts).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace tf {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct DrawQuad {
  /// The picture's asset-relative path ("sprites/UI/star.svg"); empty for a flat colour quad.
  std::string picture;
  /// Corners in window pixels: the picture's bottom-left, bottom-right, top-right, top-left, as
  /// projected (a turned or mirrored sprite's corners come in that picture order).
  Vec2 corners[4];
  /// Texture coordinates 0..1 of the same corners (u right, v down), so a fill can cut the picture.
  Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  Color color;
  /// The size in window pixels at which the picture is seen (for rasterising vector art sharply).
  float raster_width = 0, raster_height = 0;
  friend bool operator==(const DrawQuad&, const DrawQuad&) = default;
};

struct DrawText {
  std::string text;
  /// The label's box in window pixels (top-left corner and size); text is aligned within it.
  Vec2 box_min, box_size;
  float font_px = 24;
  Color color;
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  bool bold = false;
  /// An outline of this many pixels in outline_color (0: none), for lettering on busy backgrounds.
  float outline_px = 0;
  Color outline_color{0, 0, 0, 1};
  friend bool operator==(const DrawText&, const DrawText&) = default;
};

struct DrawItem {
  enum class Kind { Quad, Text } kind = Kind::Quad;
  DrawQuad quad;
  DrawText text;
  friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

struct DrawList {
  int width = 0, height = 0;  // window pixels
  Color clear{0.55f, 0.8f, 0.95f, 1};
  std::vector<DrawItem> items;
  friend bool operator==(const DrawList&, const DrawList&) = default;
};

}  // namespace tf
