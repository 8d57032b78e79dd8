// When the next frame may change something, and moving time on over frames that would not.
#include <algorithm>
#include <limits>

#include "engine/core/runtime.h"

namespace tf {

double Runtime::next_change() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (pending_load_ || !pending_destroys_.empty() || quit_requested_) return 0;
  for (const Object* o : scene_order(true))
    for (const auto& c : o->components_) {
      if (!c->enabled_) continue;
      // A Start to run, or an update that may act by itself.
      if (!c->started_ || !c->quiet()) return 0;
    }
  double next = timers_.next_due() - time_;
  for (const RoutineEntry& e : routines_) {
    if (e.dead || !e.handle) continue;
    const Object* o = resolve(e.object);
    if (!o || !o->active_in_hierarchy()) continue;  // ends in the next frame, showing nothing
    // It resumes in the first later frame at or past its wake time (next_frame: the next one).
    next = std::min(next, e.handle.promise().wake_time - time_);
  }
  for (const auto& s : systems_) next = std::min(next, s->next_change(*this));
  return next <= 0 ? 0 : next < kNever ? next : kNever;
}

void Runtime::skip_time(double seconds) {
  if (seconds <= 0) return;
  time_ += seconds;
  timers_.now_ = time_;
  for (const auto& s : systems_) s->skip_time(*this, seconds);
}

}  // namespace tf
