/*
 * Each running wiggle is an entry in running_, shared by two parties: the routine advances its
 * time, and lay() turns that time into a pose. Before a pose is written or removed, follow()
 * compares the object with what was last written and takes over outside changes. finish() puts
 * back the underlying value and drops the entry.
 */
#include "game/behaviours/wiggle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace tf {
namespace {
constexpr float kPi = 3.14159265358979323846f;
}

bool Wiggler::start(Component& owner, ObjectRef target, WiggleShape shape) {
  Object* o = target.get();
  if (!o || !o->active_in_hierarchy() || wiggling(target)) return false;
  // The written pose starts equal to the underlying one, so the first follow() changes only
  // channels written since.
  running_.push_back({target, o->local_euler(), o->local_scale(), o->local_euler(), o->local_scale(), shape, 0, ++started_});
  owner.runtime().start_routine(owner, run(owner.runtime(), target, shape, started_));
  return true;
}

Wiggler::Running* Wiggler::find(const ObjectRef& target) {
  auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.target == target; });
  return it == running_.end() ? nullptr : &*it;
}

bool Wiggler::wiggling(const ObjectRef& target) const {
  return std::any_of(running_.begin(), running_.end(), [&](const Running& r) { return r.target == target; });
}

void Wiggler::finish(const ObjectRef& target) {
  auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.target == target; });
  if (it == running_.end()) return;
  if (Object* o = it->target.get()) {
    // Picks up a value written after the last lay(), which the restore would otherwise undo.
    follow(*it, *o);
    o->set_local_euler(it->euler);
    o->set_local_scale(it->scale);
  }
  // The argument may refer into this very entry, as restore_all() passes it, so it must not be
  // read after the erase.
  running_.erase(it);
}

void Wiggler::restore_all() {
  while (!running_.empty()) finish(running_.front().target);
}

namespace {
// Channel by channel: a writer may set one channel only (an animator's "scale.x" curve), and the
// others then still hold what the wiggle wrote, which must not be taken for the value under it.
void follow_channels(Vec3& under, const Vec3& written, const Vec3& now) {
  // With 1 underneath and 1.05 written, reading 1.05 keeps 1, while reading 1.2 makes 1.2 the new
  // base.
  if (now.x != written.x) under.x = now.x;
  if (now.y != written.y) under.y = now.y;
  if (now.z != written.z) under.z = now.z;
}
}  // namespace

void Wiggler::follow(Running& r, const Object& o) {
  follow_channels(r.euler, r.written_euler, o.local_euler());
  follow_channels(r.scale, r.written_scale, o.local_scale());
}

void Wiggler::lay() {
  for (Running& r : running_) {
    Object* o = r.target.get();
    if (!o) continue;
    follow(r, *o);
    const WiggleShape& w = r.shape;
    const float k = std::min(r.t / w.seconds, 1.0f);
    // Zero at both ends. With the default shape, k = 0.125 gives 9 * 1 * 0.875 = 7.875 degrees;
    // the swell peaks at k = 0.5 with 1.08.
    const float sway = w.degrees * std::sin(2 * kPi * w.sways * k) * (1 - k);
    const float grow = 1 + w.swell * std::sin(kPi * k);
    r.written_euler = {r.euler.x, r.euler.y, r.euler.z + sway};
    r.written_scale = {r.scale.x * grow, r.scale.y * grow, r.scale.z};
    o->set_local_euler(r.written_euler);
    o->set_local_scale(r.written_scale);
  }
}

Routine Wiggler::run(Runtime& rt, ObjectRef target, WiggleShape shape, unsigned id) {
  float t = 0;
  for (;;) {
    // Looked up again after every wait, because adding or erasing entries can move them in the
    // vector.
    Running* r = find(target);
    if (!r || r->id != id) co_return;  // put back already (restore_all)
    if (t >= shape.seconds || !target.get()) break;
    r->t = t;
    co_await next_frame();
    t += rt.delta_time();  // the routine resumes only while its owner (and so the runtime) lives
  }
  finish(target);
}

}  // namespace tf
