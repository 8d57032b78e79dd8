/*
 * Keeps one runtime's objects in numbered slots and takes them through their life: created
 * detached, attached, woken, shown or hidden, destroyed. A handle carries slot, generation and
 * runtime id, so one that has outlived its object resolves to nullptr. Objects must be attached
 * before they are woken, since waking skips whatever is not active in the hierarchy. Lookups by
 * name or tag read an index of the active objects, and scene loads and template copies are built
 * from the same steps.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace tf {
namespace {
Runtime* g_current = nullptr;
// Every live runtime by id (ids are never reused), so that a handle finds the runtime it names.
std::vector<Runtime*>& registry() {
  static std::vector<Runtime*> runtimes;
  return runtimes;
}
}  // namespace

Runtime* Runtime::with_id(uint32_t id) {
  const auto& runtimes = registry();
  return id < runtimes.size() ? runtimes[id] : nullptr;
}

uint32_t Runtime::next_runtime_id_ = 1;

Runtime::Runtime(uint64_t seed) : id_(next_runtime_id_++), random_(seed) {
  slots_.emplace_back();  // index 0 is never used, so a zeroed handle stays empty
  // The first runtime has id 1, so the empty list grows to two entries and entry 0 stays null.
  // Entries of ended runtimes stay null too.
  if (registry().size() <= id_) registry().resize(id_ + 1, nullptr);
  registry()[id_] = this;
  g_current = this;
  timers_.now_ = 0;
  for (uint64_t& at : step_ran_at_) at = std::numeric_limits<uint64_t>::max();
}

Runtime::~Runtime() {
  // Destroy hooks may ask for current(), so this runtime is current while they run; the former one
  // is put back at the end.
  Runtime* previous = g_current;
  g_current = this;
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  // Tear down scene then survivors with their destroy hooks, so components release what they hold.
  for (auto& list : {scene_roots_, survivor_roots_})
    for (const auto& ref : list)
      if (Object* o = resolve(ref)) destroy_now(*o);
  scene_roots_.clear();
  survivor_roots_.clear();
  slots_.clear();
  systems_.clear();
  registry()[id_] = nullptr;
  g_current = previous == this ? nullptr : previous;
}

Runtime* Runtime::current() { return g_current; }
void Runtime::make_current() { g_current = this; }

// ---- objects ----

Object* Runtime::create_object(std::string name) {
  // A reused slot keeps the generation raised when its last object went. If slot 5 went from
  // generation 3 to 4, the new object's handle says 4, and an old one saying 3 resolves to
  // nullptr.
  uint32_t index;
  if (!free_slots_.empty()) {
    index = free_slots_.back();
    free_slots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  ObjectRef ref{index, s.generation, id_};
  s.object.reset(new Object(*this, ref, std::move(name)));
  return s.object.get();
}

Object* Runtime::resolve(const ObjectRef& ref) const {
  if (ref.runtime != id_ || ref.index == 0 || ref.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[ref.index];
  if (s.generation != ref.generation || !s.object) return nullptr;
  return s.object.get();
}

void Runtime::attach(Object& root, Object* parent) {
  // Only links: no Awake runs here, so callers can place the object or link more roots before they
  // call awaken().
  assert(!root.parent() && "attach takes a detached root");
  ++hierarchy_version_;
  root.note_change();
  root.forget_pose();  // placed until now relative to no parent
  if (parent) {
    root.parent_ = parent->ref();
    parent->children_.push_back(root.ref());
    parent->note_change();
  } else {
    root.attached_ = true;
    scene_roots_.push_back(root.ref());
  }
  note_index_change(root);
}

void Runtime::awaken(Object& root) {
  if (!root.active_in_hierarchy()) return;
  std::vector<Object*> order;
  collect(root, true, order);
  for (Object* o : order) wake_object(*o);
}

Object* Runtime::spawn(std::string name, Object* parent) {
  Object* o = create_object(std::move(name));
  attach(*o, parent);
  awaken(*o);
  return o;
}

void Runtime::discard(Object& root) {
  // Frees a subtree without running hooks, stopping routines or unlinking it from a parent or root
  // list, so it fits only a tree that was never attached. Objects are gathered first, since
  // freeing a parent takes its child list with it.
  std::vector<Object*> all;
  std::function<void(Object&)> walk = [&](Object& o) {
    all.push_back(&o);
    for (const auto& c : o.children_)
      if (Object* ch = resolve(c)) walk(*ch);
  };
  walk(root);
  ++hierarchy_version_;
  index_lost_objects_ = true;
  for (Object* o : all) {
    Slot& s = slots_[o->ref().index];
    // Raised before the object goes, so handles to it already resolve to nullptr while its
    // destructor runs.
    ++s.generation;
    free_slots_.push_back(o->ref().index);
    s.object.reset();
  }
}

void Runtime::wake_object(Object& o) {
  // Hidden since the wake was planned (an earlier Awake of the same load hid it): it wakes, all of
  // it, when it is shown.
  if (!o.active_in_hierarchy()) return;
  o.awoken_ = true;
  // Index loop: Awake may add components to its own object. Components that have not woken yet
  // (the object was hidden by one of its own Awakes before they came) wake now, in order.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    // The raw pointer stays good if an Awake adds a component and the vector moves its storage.
    Component* c = o.components_[i].get();
    if (!c->awoken_) {
      // Set before the hook: an Awake that hides and shows its own object can come back into this
      // function and must not run twice.
      c->awoken_ = true;
      ++wakes_;
      c->awake();
    }
    // Checked after Awake, which may have disabled the component or hidden the object. The live_
    // flag keeps on_enable from running again on a component that is already live.
    if (c->enabled_ && o.active_in_hierarchy() && !c->live_) {
      c->live_ = true;
      c->on_enable();
    }
    if (!o.active_in_hierarchy()) break;  // hidden by its own hooks: the rest wake when shown
  }
}

void Runtime::activation_changed(Object& o, bool now_active) {
  std::vector<Object*> order;
  // Only descendants whose own flags allow it follow the change.
  std::function<void(Object&)> walk = [&](Object& x) {
    // The object itself is exempt: when it is being hidden its own flag may already be off, and
    // its subtree must still be visited.
    if (&x != &o && !x.active_) return;
    order.push_back(&x);
    for (const auto& c : x.children_)
      if (Object* ch = resolve(c)) walk(*ch);
  };
  walk(o);
  if (now_active) {
    for (Object* x : order)
      if (x->active_in_hierarchy()) wake_object(*x);
  } else {
    for (Object* x : order) {
      stop_routines_of(*x);
      for (auto& c : x->components_)
        if (c->live_) {
          c->live_ = false;
          c->on_disable();
        }
    }
  }
}

void Runtime::remove_root(Object& o) {
  ++hierarchy_version_;
  for (auto* list : {&scene_roots_, &survivor_roots_}) {
    auto it = std::find(list->begin(), list->end(), o.ref());
    if (it != list->end()) {
      list->erase(it);
      return;
    }
  }
}

void Runtime::keep_across_loads(Object& object) {
  // Survival belongs to whole trees: passing a child moves its topmost ancestor. commit_scene()
  // tears down the roots in scene_roots_, not the survivor list.
  Object* root = object.root();
  auto it = std::find(scene_roots_.begin(), scene_roots_.end(), root->ref());
  if (it == scene_roots_.end()) return;  // already a survivor, or detached
  scene_roots_.erase(it);
  survivor_roots_.push_back(root->ref());
  ++hierarchy_version_;
  note_index_change(*root);
}

void Runtime::collect(Object& o, bool active_only, std::vector<Object*>& out) const {
  // Tests the object's own flag, not its ancestors', so callers must know those are active. An
  // inactive object cuts off its whole subtree.
  if (active_only && !o.active_) return;
  out.push_back(&o);
  for (const auto& c : o.children_)
    if (Object* ch = resolve(c)) collect(*ch, active_only, out);
}

std::vector<Object*> Runtime::scene_order(bool active_only) const {
  if (active_only) return scene_index()->objects();
  std::vector<Object*> out;
  for (const auto* list : {&scene_roots_, &survivor_roots_})
    for (const auto& r : *list)
      if (Object* o = resolve(r)) collect(*o, active_only, out);
  return out;
}

std::vector<Object*> Runtime::scene_roots() const {
  std::vector<Object*> out;
  for (const auto& r : scene_roots_)
    if (Object* o = resolve(r)) out.push_back(o);
  return out;
}

Object* Runtime::find(std::string_view name) const {
  // Only active objects are found; among equal names the first in scene order wins.
  const auto index = scene_index();
  for (Object* o : index->objects())
    if (o->name() == name) return o;
  return nullptr;
}

Object* Runtime::find_with_tag(std::string_view tag) const {
  const auto index = scene_index();
  for (Object* o : index->objects())
    if (o->tag() == tag) return o;
  return nullptr;
}

std::vector<Object*> Runtime::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  const auto index = scene_index();
  for (Object* o : index->objects())
    if (o->tag() == tag) out.push_back(o);
  return out;
}

std::string Runtime::path_of(const Object& object) {
  std::string path = object.name();
  for (Object* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// ---- destruction ----

void Runtime::destroy_now(Object& root) {
  // Works in passes: disable, destroy hooks, unlink, free. Unlinking after the hooks lets them
  // still reach the parent and siblings.
  std::vector<Object*> all;
  collect(root, false, all);
  // Children's hooks run before their parents' memory goes; all hooks before any memory goes.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Object* o = *it;
    stop_routines_of(*o);
    for (auto& c : o->components_) {
      if (c->live_) {
        c->live_ = false;
        c->on_disable();
      }
    }
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    for (auto& c : (*it)->components_)
      if (c->awoken_) c->on_destroy();
  ++hierarchy_version_;
  index_lost_objects_ = true;
  if (Object* p = root.parent()) {
    p->note_change();
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), root.ref()), sib.end());
  } else {
    remove_root(root);
  }
  for (Object* o : all) {
    Slot& s = slots_[o->ref().index];
    ++s.generation;
    free_slots_.push_back(o->ref().index);
    s.object.reset();
  }
}

void Runtime::apply_destroys() {
  // Destroy hooks may destroy more objects; keep going until none are left.
  while (!pending_destroys_.empty()) {
    // Destroys queued by this batch's hooks wait for the next round. Handles matter here: if a
    // parent and its child are both queued and the parent goes first, it takes the child along and
    // the child's handle then resolves to nullptr.
    auto batch = std::move(pending_destroys_);
    pending_destroys_.clear();
    for (const auto& ref : batch)
      if (Object* o = resolve(ref)) destroy_now(*o);
  }
}

// ---- templates and scenes ----

Object* Runtime::instantiate(const TemplateRef& tpl, Object* parent, std::optional<Vec3> position,
                             std::optional<Vec3> euler) {
  if (!scene_source_) {
    log_.error("instantiate " + tpl.path + ": no scene source");
    return nullptr;
  }
  std::string error;
  Object* copy = scene_source_->build_template(tpl.path, *this, error);
  if (!copy) {
    log_.error(error.empty() ? "instantiate " + tpl.path + ": cannot build" : error);
    return nullptr;
  }
  Vec3 local_pos = copy->local_position();
  Vec3 local_rot = copy->local_euler();
  attach(*copy, parent);
  // Needs the parent link, because a given position is a world one. Under an unrotated, unscaled
  // parent at x 10, a template at local x 2 lands at world x 12 by default, while a position of x
  // 5 gives local x −5. Placement is finished before Awake runs.
  if (position) copy->set_position(*position);
  else copy->set_local_position(local_pos);
  if (euler) copy->set_euler(*euler);
  else copy->set_local_euler(local_rot);
  awaken(*copy);
  return copy;
}

std::vector<std::string> Runtime::templates_under(std::string_view folder) const {
  return scene_source_ ? scene_source_->templates_under(folder) : std::vector<std::string>{};
}

void Runtime::load_scene(std::string name) { pending_load_ = std::move(name); }

std::optional<std::string> Runtime::load_scene_now(const std::string& name) {
  make_current();
  // The new scene is built before the old one is torn down, so an unknown name or a failed build
  // does not replace the running scene.
  std::vector<Object*> roots;
  std::optional<std::string> err;
  if (!scene_source_) err = "no scene source";
  else if (!scene_source_->has_scene(name)) err = "unknown scene " + name;
  else err = scene_source_->build_scene(name, *this, roots);
  if (err) {
    last_load_error_ = *err;
    log_.error(*err);
    return err;
  }
  commit_scene(name, roots);
  return std::nullopt;
}

void Runtime::commit_scene(const std::string& name, std::vector<Object*>& roots) {
  // Walks a copy, because destroy_now() takes each root out of scene_roots_.
  for (const auto& ref : std::vector<ObjectRef>(scene_roots_))
    if (Object* o = resolve(ref)) destroy_now(*o);
  scene_roots_.clear();
  apply_destroys();
  // All roots are linked before the first of their Awakes, so an Awake can already find objects
  // under later roots.
  for (Object* r : roots) attach(*r);
  scene_name_ = name;
  last_load_error_.clear();
  // All Awakes of the new scene, in scene order, before any Start (Starts run in the next frame).
  for (Object* r : roots)
    if (resolve(r->ref())) awaken(*r);
  for (auto& system : systems_) system->scene_loaded(*this);
}

// ---- operations and routines ----

bool Runtime::call(Component& target, std::string_view op, const OpArg& arg) {
  const ComponentClass* cls = target.component_class();
  const Operation* fn = cls ? cls->operation(op) : nullptr;
  if (!fn) {
    log_.warning("no operation " + std::string(op) + " on " + (cls ? cls->name : std::string("component")) +
                 " of " + target.object().name());
    return false;
  }
  (*fn)(target, arg);
  return true;
}

void Runtime::start_routine(const Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  // Must come before resume(): the first wait reads the runtime from the promise.
  h.promise().runtime = this;
  ++unseen_changes_;
  // Listed before it first runs, so that hiding the owner during that stretch can mark it dead.
  routines_.push_back({owner.object().ref(), owner.serial(), h});
  // An index, not a reference: the routine may start others and make the vector grow. The handle
  // is compared again before the frame is freed.
  size_t index = routines_.size() - 1;
  // Runs synchronously up to its first wait.
  h.resume();
  if (index < routines_.size() && routines_[index].handle == h && h.done()) {
    h.destroy();
    routines_.erase(routines_.begin() + static_cast<long>(index));
  }
}

void Runtime::stop_routines(const Component& owner) {
  // Only marks the entries: a routine may stop itself, and a coroutine frame must not be destroyed
  // while it is running.
  for (auto& r : routines_)
    if (r.object == owner.object().ref() && r.serial == owner.serial()) r.dead = true;
}

void Runtime::stop_routines_of(const Object& o) {
  for (auto& r : routines_)
    if (r.object == o.ref()) r.dead = true;
}

void Runtime::quit(int exit_code) {
  quit_requested_ = true;
  exit_code_ = exit_code;
}

}  // namespace tf
