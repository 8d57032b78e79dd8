// engine/platform/sdl/internal/sdl_events.h — what SDL's touch, mouse and key events mean to the game.
// Touch and mouse become one kind of pointer event, each with its finger id (the mouse is finger
// -1) and its position in drawable pixels. Every finger is reported as it moves: which finger
// steers the pointer (the one that touched last, so that a hand resting on the screen does not
// block taps) is the input module's choice, not the backend's. The events SDL makes up — mouse
// events from touch, touch events from the mouse — are dropped, so nothing is reported twice.
// Escape and the Android back key are the back key; the window's close is a quit request.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/platform/platform.h"

namespace tf::sdl {

class EventTranslator {
 public:
  /// The window's size in screen units and its drawable size in pixels (larger on HiDPI screens).
  void set_sizes(int window_w, int window_h, int drawable_w, int drawable_h);

  /// Appends the pointer, back-key and quit events that `event` stands for to `out` (none for
  /// any other event; window and app events are the platform's).
  void translate(const SDL_Event& event, std::vector<InputEvent>& out) const;

 private:
  Vec2 mouse_pixel(int x, int y) const;
  Vec2 touch_pixel(float x, float y) const;

  float scale_x_ = 1, scale_y_ = 1;  // drawable pixels per window unit
  float drawable_w_ = 1, drawable_h_ = 1;
};

}  // namespace tf::sdl
