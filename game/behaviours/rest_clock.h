// game/behaviours/rest_clock.h — for a script that counts time in its update and lets a still
// screen rest while it counts. A window that rests runs no frames (Runtime::skip_time moves the
// game's time on instead), so a countdown that only subtracts delta_time() would stop meanwhile;
// with this clock it counts the rested time too, and a delayed call that does nothing wakes the
// loop when the countdown ends.
//
//   if (counting) {                        // in the update, instead of left -= delta_time()
//     left -= clock_.elapsed(*this);
//     if (left > 0) clock_.wake_by(*this, left);
//   } else {
//     clock_.stop();
//   }
//   bool quiet() const override { return !counting || clock_.awake_by(runtime(), left); }
//
// One clock per countdown: a rest counts only for a countdown that ran in the update before it.
// The wake is a delayed call of the owner's: an owner that cancels all of its delayed calls
// (Timers::cancel_all) must not use a clock.
// With frames back to back, elapsed() is exactly delta_time(): the countdown ends on the same frame
// as before, and a headless run (which never rests) is unchanged to the frame.
#pragma once

#include <cstdint>
#include <limits>

namespace tf {

class Component;
class Runtime;

class RestClock {
 public:
  /// The game time to count in this update: delta_time(), plus the time the window rested since
  /// the last call when that call came in the frame just before this one (and no stop() since).
  float elapsed(const Component& owner);
  /// The countdown does not run in this update: a rest from now on is not its time.
  void stop() { seen_ = false; }
  /// Makes sure the loop wakes no later than `seconds` from now.
  void wake_by(const Component& owner, float seconds);
  /// True while a wake set by wake_by has not run yet and comes no later than `seconds` from now:
  /// resting until then misses nothing of a countdown that ends in `seconds`.
  bool awake_by(const Runtime& rt, float seconds) const;

 private:
  bool seen_ = false;
  uint64_t frame_ = 0;
  double time_ = 0;
  bool waking_ = false;  // a wake is set and has not run
  uint64_t wake_ = 0;    // which one
  double wake_at_ = -std::numeric_limits<double>::infinity();
};

}  // namespace tf
