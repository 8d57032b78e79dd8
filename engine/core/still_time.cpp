// When the next frame may change something, and moving time on over frames that would not.
#include <algorithm>
#include <limits>

#include "engine/core/component_class.h"
#include "engine/core/object.h"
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

Runtime::StillWatch Runtime::still_watch() const {
  return {change_stamp_, hierarchy_version_, timers_.activity(), random_.draws(), unseen_changes_};
}

void Runtime::watch_frame_begin() {
  // Changes made from now on carry a stamp no earlier change carries.
  next_change_stamp();
  frame_began_ = still_watch();
}

void Runtime::watch_frame_end() {
  std::vector<std::function<bool()>> checks;
  checks.swap(unseen_checks_);
  for (const auto& changed : checks)
    if (changed()) note_unseen_change();
  StillWatch now = still_watch();
  // Caches bring themselves up to date during the frame and move the stamp on: that changes nothing.
  bool still = now.hierarchy == frame_began_.hierarchy && now.timers == frame_began_.timers &&
               now.draws == frame_began_.draws && now.unseen == frame_began_.unseen;
  for (const auto* roots : {&scene_roots_, &survivor_roots_})
    for (const ObjectRef& ref : *roots) {
      if (!still) break;
      const Object* o = resolve(ref);
      still = !o || o->subtree_changed_at_ < frame_began_.stamp;
    }
  if (still) still_frame_ = frame_count_;

  // A class without an update of its own is quiet anyway: it leaves the list once that is known.
  std::erase_if(fields_watched_, [](const Ref<Component>& r) {
    const Component* c = r.get();
    return !c || (!c->own_update_ && !c->own_late_update_);
  });
  std::string fields;
  for (const Ref<Component>& r : fields_watched_) {
    const Component& c = *r.get();
    if (!c.active_and_enabled()) continue;
    fields.clear();
    for (const FieldInfo& f : c.class_->fields)
      if (f.digest) f.digest(c, fields);
    // Only two frames in a row tell: after a gap the fields may have gone elsewhere and back.
    c.fields_held_ = c.fields_seen_after_ + 1 == frame_count_ && fields == c.fields_seen_;
    c.fields_seen_.swap(fields);
    c.fields_seen_after_ = frame_count_;
  }
}

void Runtime::watch_fields(const Component& c) {
  if (c.class_ && !c.class_->own_quiet && !c.class_->reads_clock) fields_watched_.push_back({c.object().ref(), c.serial()});
}

bool Component::quiet() const {
  if (!own_update_ && !own_late_update_) return true;
  const Runtime& rt = runtime();
  return fields_held_ && fields_seen_after_ == rt.frame_count() && rt.frame_was_still();
}

void Runtime::skip_time(double seconds) {
  if (seconds <= 0) return;
  time_ += seconds;
  timers_.now_ = time_;
  for (const auto& s : systems_) s->skip_time(*this, seconds);
}

}  // namespace tf
