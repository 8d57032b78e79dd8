// The frame: one function, the order documented in runtime.h.
#include <algorithm>

#include "engine/core/runtime.h"

namespace tf {

void Runtime::run_frame(float real_dt) {
  make_current();
  delta_time_ = std::clamp(real_dt, 0.0f, max_frame_time_);
  time_ += delta_time_;
  ++frame_count_;
  timers_.now_ = time_;
  watch_frame_begin();

  // 1-4: platform input, UI clicks, per-object pointer handlers, physics and its callbacks.
  run_system_step(FrameStep::Input);
  run_system_step(FrameStep::UiEvents);
  run_system_step(FrameStep::PointerHandlers);
  run_system_step(FrameStep::Physics);
  // 5: Start for components that became active and have not started.
  run_starts();
  // 6: Update.
  run_updates(false);
  // 7: delayed calls, then timed routines.
  timers_.run_due(*this, time_);
  run_routines();
  // 8: animators and their events.
  run_system_step(FrameStep::Animation);
  // 9: LateUpdate.
  run_updates(true);
  // 10: layout, once every script of the frame has moved what it moves.
  run_system_step(FrameStep::Layout);
  // 11: the draw list.
  run_system_step(FrameStep::Render);
  // 12: destroys, then a requested scene load, then the systems' end of frame (saves).
  end_of_frame();
  for (auto& s : systems_) s->frame_ended(*this);
  watch_frame_end();
}

void Runtime::run_system_step(FrameStep step) {
  step_ran_at_[static_cast<size_t>(step)] = frame_count_;
  auto it = steps_.find(step);
  if (it == steps_.end()) return;
  for (FrameSystem* s : it->second) s->run_step(step, *this);
}

void Runtime::catch_up(FrameStep step) {
  if (step_ran_at_[static_cast<size_t>(step)] != frame_count_) run_system_step(step);
}

void Runtime::run_starts() {
  const auto index = scene_index();
  // Most frames start nothing. A component comes to wait for its Start only by waking, by being
  // enabled, or by its object being shown or attached, which all move one of these two counts:
  // while they stay as they were after a look that found none waiting, none waits.
  if (index == starts_none_at_.index && wakes_ == starts_none_at_.wakes) return;
  const auto waits = [](const Object* o) {
    for (const auto& c : o->components_)
      if (!c->started_ && c->awoken_ && c->enabled_) return true;
    return false;
  };
  if (std::none_of(index->objects().begin(), index->objects().end(), waits)) {
    starts_none_at_ = {index, wakes_};
    return;
  }
  std::vector<ObjectRef> order;
  for (Object* o : index->objects()) order.push_back(o->ref());
  for (const ObjectRef& ref : order) {
    Object* o = resolve(ref);
    if (!o) continue;
    size_t n = o->components_.size();  // components added by a Start wait for the next frame
    for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->started_ || !c->awoken_ || !c->enabled_ || !o->active_in_hierarchy()) continue;
      c->started_ = true;
      watch_fields(*c);
      c->start();
    }
  }
}

void Runtime::run_updates(bool late) {
  const auto index = scene_index();
  // The components that may have an update (late update) of their own, in scene order, kept with
  // the index they were listed from. One whose class turns out to have none (the base hook ran)
  // leaves the list; the others are asked again each frame, as their flags change unseen by it.
  HookList& list = late ? late_updates_ : updates_;
  const auto has_hook = [late](const Component* c) { return late ? c->own_late_update_ : c->own_update_; };
  if (list.index != index) {
    list.index = index;
    list.components.clear();
    for (Object* o : index->objects())
      for (auto& c : o->components_)
        if (has_hook(c.get())) list.components.push_back(c.get());
  }
  const uint64_t listed_at = hierarchy_version_;
  bool found_without = false;
  // Memory stays valid during the frame (destruction waits for its end), and a new index is
  // listed after one, so plain pointers are safe. Each entry is re-checked because an earlier
  // update may have hidden or disabled it; one that had not started when the step began has not
  // now either (Starts run in their own step). While the hierarchy's version stays the one
  // listed at, every object of the list is still active.
  for (Component* c : list.components) {
    if (!c->started_ || !c->enabled_) continue;
    if (hierarchy_version_ != listed_at && !c->object_->active_in_hierarchy()) continue;
    if (late) c->late_update();
    else c->update();
    found_without |= !has_hook(c);
  }
  if (found_without) std::erase_if(list.components, [&](const Component* c) { return !has_hook(c); });
}

void Runtime::run_routines() {
  size_t n = routines_.size();  // routines started during this step wait for the next frame
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry& e = routines_[i];
    if (e.dead) continue;
    Object* o = resolve(e.object);
    if (!o || !o->component_by_serial(e.serial) || !o->active_in_hierarchy()) {
      e.dead = true;
      continue;
    }
    auto& p = e.handle.promise();
    // A small tolerance: 90 frames of 1/60 s add up to a hair under 1.5 s in floating point.
    if (frame_count_ <= p.wake_after || time_ + 1e-6 < p.wake_time) continue;
    Routine::Handle h = e.handle;
    ++unseen_changes_;  // what a routine does between its waits is not seen
    h.resume();
    // `e` may have moved if the routine started another one.
    if (h.done())
      for (auto& r : routines_)
        if (r.handle == h) r.dead = true;
  }
  for (auto& r : routines_)
    if (r.dead && r.handle) {
      r.handle.destroy();
      r.handle = nullptr;
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.handle; }),
                  routines_.end());
}

void Runtime::end_of_frame() {
  apply_destroys();
  if (pending_load_) {
    std::string name = std::move(*pending_load_);
    pending_load_.reset();
    load_scene_now(name);  // a failed load logs and keeps the scene
  }
}

}  // namespace tf
