// engine/platform/sdl/internal/turned_picture.h — draws a picture on a turned (or slanted) quad straight
// into a 32-bit surface, for the software renderers. SDL's own software path for such quads maps
// two triangles through a scratch surface each and is several times slower, and samples the
// nearest texel; this one samples between texels (as a GPU does) and touches only the pixels of
// the quad that lie inside the clip, so a small wiggle costs what its area costs. A shape drawn
// once can be kept as a TurnedRaster and blended again, which costs a fraction of drawing it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace tf::sdl {

/// A picture's pixels: 32-bit ARGB words with straight alpha, rows `pitch` bytes apart.
struct PicturePixels {
  const void* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

/// Draws `picture` onto the quad `corners` (bottom-left, bottom-right, top-right, top-left of the
/// picture, target pixels, y down) with texture coordinates `uv` (0..1, v down), tinted by
/// `tint` and blended over the target, inside `clip` only. Returns false, drawing nothing, for
/// what it does not draw: corners that are not a parallelogram (a perspective view), texture
/// coordinates that are not one, or a target that is not 32-bit with 8-bit channels. A quad seen
/// edge-on draws nothing and returns true.
bool draw_turned_picture(const PicturePixels& picture, const Vec2 corners[4], const Vec2 uv[4], SDL_Color tint,
                         SDL_Surface* target, const SDL_Rect& clip);

/// A picture drawn once on a turned quad, kept to be blended again wherever the same shape shows:
/// premultiplied ARGB words, `width` × `height`, whose top-left pixel lies at (`left`, `top`)
/// from the quad's first corner.
struct TurnedRaster {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  int left = 0, top = 0;
  size_t bytes() const { return pixels.size() * sizeof(uint32_t); }
};

/// Draws `picture` on the quad whose first corner is at (0, 0) and whose others are `corners`
/// (as draw_turned_picture() takes them, relative to the first), untinted. Nothing when
/// draw_turned_picture() would not draw it (not a parallelogram), or when it is larger than
/// `max_pixels`.
std::optional<TurnedRaster> make_turned_raster(const PicturePixels& picture, const Vec2 corners[4], const Vec2 uv[4],
                                               size_t max_pixels);

/// Blends `raster` over `target` with the quad's first corner at pixel (`x`, `y`), tinted by
/// `tint`, inside `clip` only: what draw_turned_picture() draws for the same quad placed there, to
/// a unit of rounding. False, drawing nothing, for a target that is not 32-bit xRGB or ARGB.
bool blend_turned_raster(const TurnedRaster& raster, int x, int y, SDL_Color tint, SDL_Surface* target,
                         const SDL_Rect& clip);

}  // namespace tf::sdl
