// engine/platform/sdl/internal/damage.h — where two frames' pictures differ, for a window drawn in software
// that redraws and presents only those parts.
// An item that changed, or whose place in the drawing order changed, damages the box it covered
// before and the box it covers now: everything outside those boxes is drawn by the same items in
// the same order in both frames, so it shows the same pixels. The boxes are grown by two pixels
// (filtering reaches past a quad's edge), rounded out to whole pixels, clipped to the window and
// merged where they overlap or lie close; many small boxes, or most of the window, become one.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/platform/draw_list.h"

namespace tf::sdl {

/// The target pixels an item may touch.
using ItemBounds = std::function<SDL_FRect(const DrawItem&)>;

/// The rectangles (window pixels, disjoint, at most a handful) in which `after` may show other
/// pixels than `before`; empty when the lists draw the same. A change of size or clear colour is
/// the whole window.
std::vector<SDL_Rect> damaged_areas(const DrawList& before, const DrawList& after, const ItemBounds& bounds);

}  // namespace tf::sdl
