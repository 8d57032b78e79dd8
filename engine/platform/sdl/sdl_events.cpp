/*
 * Turns SDL events into the engine's input events, with pointer positions in drawable pixels.
 * set_sizes() stores the scale that translate() applies through mouse_pixel() and touch_pixel(),
 * so it has to run again whenever the window or drawable changes size. translate() changes no
 * state and appends at most one event per call.
 */
#include "engine/platform/sdl/internal/sdl_events.h"

namespace tf::sdl {

void EventTranslator::set_sizes(int window_w, int window_h, int drawable_w, int drawable_h) {
  drawable_w_ = static_cast<float>(drawable_w);
  drawable_h_ = static_cast<float>(drawable_h);
  // SDL reports the mouse in window units, which HiDPI screens make larger than a pixel: a 1280
  // wide window with a 2560 wide drawable gives 2, so x = 100 becomes 200. A window size of 0
  // falls back to 1 instead of dividing by zero.
  scale_x_ = window_w > 0 ? drawable_w_ / static_cast<float>(window_w) : 1.0f;
  scale_y_ = window_h > 0 ? drawable_h_ / static_cast<float>(window_h) : 1.0f;
}

Vec2 EventTranslator::mouse_pixel(int x, int y) const {
  return {static_cast<float>(x) * scale_x_, static_cast<float>(y) * scale_y_};
}

// Touch positions come normalised to the window, 0..1.
Vec2 EventTranslator::touch_pixel(float x, float y) const { return {x * drawable_w_, y * drawable_h_}; }

void EventTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) const {
  constexpr int64_t kMouse = -1;
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      // SDL can mirror mouse input as touches and touches as mouse input. Both copies are skipped,
      // here and in the mouse cases, or one press would arrive twice.
      if (f.touchId == SDL_MOUSE_TOUCHID) return;
      int64_t finger = static_cast<int64_t>(f.fingerId);
      Vec2 at = touch_pixel(f.x, f.y);
      if (event.type == SDL_FINGERDOWN) out.push_back(PointerPressed{finger, at});
      if (event.type == SDL_FINGERMOTION) out.push_back(PointerMoved{finger, at});
      if (event.type == SDL_FINGERUP) out.push_back(PointerReleased{finger, at});
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
      Vec2 at = mouse_pixel(b.x, b.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        out.push_back(PointerPressed{kMouse, at});
      } else {
        out.push_back(PointerReleased{kMouse, at});
      }
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      out.push_back(PointerMoved{kMouse, mouse_pixel(event.motion.x, event.motion.y)});
      return;
    case SDL_KEYDOWN:
      // A held key repeats its key-down event; only the first one counts as a press.
      if (event.key.repeat) return;
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) out.push_back(BackKeyPressed{});
      return;
    case SDL_QUIT:
      out.push_back(QuitRequested{});
      return;
    default:
      return;
  }
}

}  // namespace tf::sdl
