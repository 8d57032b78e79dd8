#include "game/behaviours/rest_clock.h"

#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace tf {
namespace {
// A wake up to this much later than a countdown's end still reaches it within the same frame.
constexpr double kLate = 1e-3;
}  // namespace

float RestClock::elapsed(const Component& owner) {
  const Runtime& rt = owner.runtime();
  const float dt = rt.delta_time();
  double rested = 0;
  if (seen_ && rt.frame_count() == frame_ + 1) {
    // The frame adds its time to the clock exactly so: anything beyond it was skipped while resting.
    const double expected = time_ + dt;
    if (rt.time() > expected) rested = rt.time() - expected;
  }
  seen_ = true;
  frame_ = rt.frame_count();
  time_ = rt.time();
  return rested > 0 ? dt + static_cast<float>(rested) : dt;
}

void RestClock::wake_by(const Component& owner, float seconds) {
  Runtime& rt = owner.runtime();
  if (awake_by(rt, seconds)) return;
  wake_at_ = rt.time() + seconds;
  waking_ = true;
  // The call runs only while its owner, and so this clock, exists.
  rt.timers().after(owner, seconds, [this, wake = ++wake_] {
    if (wake == wake_) waking_ = false;
  });
}

bool RestClock::awake_by(const Runtime& rt, float seconds) const {
  return waking_ && wake_at_ <= rt.time() + seconds + kLate;
}

}  // namespace tf
