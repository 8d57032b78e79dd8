// engine/platform/sdl/internal/pausable_clock.h — the real-time clock of the window backend, which stands
// still while the app is in the background, so that the game does not jump when it comes back.
#pragma once

#include <SDL.h>

namespace tf::sdl {

class PausableClock {
 public:
  PausableClock() : start_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

  /// Seconds since the clock was made, background time included.
  double real() const { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_; }
  /// Seconds since the clock was made, background time left out.
  double now() const { return (paused_ ? paused_at_ : real()) - paused_total_; }
  bool paused() const { return paused_; }
  /// Stops (true) or restarts (false) now(); repeated calls change nothing.
  void set_paused(bool paused) {
    if (paused == paused_) return;
    if (paused) {
      paused_at_ = real();
    } else {
      paused_total_ += real() - paused_at_;
    }
    paused_ = paused;
  }

 private:
  Uint64 start_;
  double frequency_;
  bool paused_ = false;
  double paused_at_ = 0;
  double paused_total_ = 0;
};

}  // namespace tf::sdl
