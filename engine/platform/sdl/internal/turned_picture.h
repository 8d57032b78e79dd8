// engine/platform/sdl/internal/turned_picture.h — draws a picture on a turned (or slanted) quad straight
// into a 32-bit surface, for the software renderers. SDL's own software path for such quads maps
// two triangles through a scratch surface each and is several times slower, and samples the
// nearest texel; this one samples between texels (as a GPU does) and touches only the pixels of
// the quad that lie inside the clip, so a small wiggle costs what its area costs.
#pragma once

#include <SDL.h>

#include <cstdint>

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

}  // namespace tf::sdl
