/*
 * Implements scene objects as a tree linked by handles: parents and children are looked up through
 * the runtime, so a link to a destroyed object resolves to nothing. Local position, Euler angles
 * and scale are the stored pose; world matrix, world rotation and world Euler angles are derived
 * on demand and kept until forget_pose drops them. Changes of structure or activity stamp the
 * object and its ancestors, move the runtime's hierarchy version, and then report a flip of
 * activity to the runtime. Component attachment follows the same path and runs the waking hooks at
 * once on an object already awake.
 */
#include "engine/core/object.h"

#include "engine/core/component_class.h"
#include "engine/core/runtime.h"

namespace tf {

Object* ObjectRef::get() const {
  if (generation == 0) return nullptr;
  Runtime* rt = Runtime::with_id(runtime);
  return rt ? rt->resolve(*this) : nullptr;
}

void ObjectRef::set_active(bool active) const {
  if (Object* o = get()) o->set_active(active);
}

bool ObjectRef::active() const {
  Object* o = get();
  return o && o->active_in_hierarchy();
}

Object::Object(Runtime& rt, ObjectRef ref, std::string name) : runtime_(&rt), ref_(ref), name_(std::move(name)) {
  note_change();
}

void Object::note_change() {
  const uint64_t now = runtime_->change_stamp_;
  changed_at_ = now;
  // Ancestors already stamped now have had theirs stamped too: most changes stop at once.
  for (Object* o = this; o && o->subtree_changed_at_ != now; o = o->parent()) o->subtree_changed_at_ = now;
}

// The version moves as well as the stamp because Runtime::run_updates skips its per-object
// activity check while that number holds still.
void Object::note_hierarchy_change() {
  note_change();
  ++runtime_->hierarchy_version_;
}

Object::~Object() = default;

// One inactive ancestor hides the whole branch. Only the root's attached_ is consulted, so
// set_parent can clear it on a child.
bool Object::active_in_hierarchy() const {
  const Object* o = this;
  while (true) {
    if (!o->active_) return false;
    Object* p = o->parent();
    if (!p) return o->attached_;
    o = p;
  }
}

void Object::set_active(bool active) {
  if (active_ == active) return;
  // Taken before the flag flips: under a hidden parent both readings are false, so the flag
  // changes but no activation is reported.
  bool was = active_in_hierarchy();
  active_ = active;
  note_hierarchy_change();
  runtime_->note_index_change(*this);
  bool now = active_in_hierarchy();
  if (was != now) runtime_->activation_changed(*this, now);
}

// Only queues the object; it stays resolvable until the runtime applies destroys, and a second
// call in between adds no second entry.
void Object::destroy() {
  if (destroy_pending_) return;
  destroy_pending_ = true;
  note_change();
  runtime_->pending_destroys_.push_back(ref_);
}

Object* Object::parent() const { return runtime_->resolve(parent_); }

Object* Object::child(size_t i) const { return i < children_.size() ? runtime_->resolve(children_[i]) : nullptr; }

Object* Object::root() {
  Object* o = this;
  while (Object* p = o->parent()) o = p;
  return o;
}

Mat4 Object::local_matrix() const { return Mat4::trs(local_position_, local_rotation(), local_scale_); }

const Quat& Object::local_rotation() const {
  if (!local_rotation_kept_) {
    local_rotation_ = Quat::from_euler(local_euler_);
    local_rotation_kept_ = true;
  }
  return local_rotation_;
}

// Building this matrix also builds and keeps those of its ancestors, so a kept matrix implies a
// kept one in each ancestor. forget_pose relies on that.
const Mat4& Object::kept_world() const {
  if (world_kept_) return world_;
  const Mat4 local = local_matrix();
  const Object* p = parent();
  world_ = p ? p->kept_world() * local : local;
  world_kept_ = true;
  return world_;
}

const Quat& Object::kept_rotation() const {
  if (rotation_kept_) return rotation_;
  const Quat& local = local_rotation();
  const Object* p = parent();
  rotation_ = p ? p->kept_rotation() * local : local;
  rotation_kept_ = true;
  euler_kept_ = false;
  return rotation_;
}

void Object::forget_pose(bool rotation_too) {
  // Nothing kept here means nothing kept below, so the walk can stop. A change that leaves
  // rotation alone passes false and spares the kept rotations.
  if (!world_kept_ && !(rotation_too && rotation_kept_)) return;
  world_kept_ = false;
  if (rotation_too) rotation_kept_ = euler_kept_ = false;
  for (const auto& ref : children_)
    if (Object* ch = runtime_->resolve(ref)) ch->forget_pose(rotation_too);
}

Mat4 Object::world_matrix() const { return kept_world(); }

Vec3 Object::position() const {
  Object* p = parent();
  return p ? p->kept_world().transform_point(local_position_) : local_position_;
}

void Object::set_position(Vec3 world) {
  Object* p = parent();
  assign(local_position_, p ? p->world_matrix().inverse_affine().transform_point(world) : world);
}

void Object::move_along_own_axes(Vec3 delta) { set_position(position() + rotation().rotate(delta)); }

Quat Object::rotation() const { return kept_rotation(); }

Vec3 Object::euler() const {
  // Must come before the euler_kept_ test, since rebuilding the rotation clears that flag.
  const Quat& q = kept_rotation();
  if (!euler_kept_) {
    euler_ = q.to_euler();
    euler_kept_ = true;
  }
  return euler_;
}

void Object::set_euler(Vec3 world_degrees) {
  Object* p = parent();
  if (!p) {
    assign(local_euler_, world_degrees);
    return;
  }
  Quat pr = p->rotation();
  // Under unrotated parents the angles pass through exactly (a tile at rest reads 180, not 180.000005).
  if (pr.x == 0 && pr.y == 0 && pr.z == 0) {
    assign(local_euler_, world_degrees);
    return;
  }
  // The conjugate of a unit quaternion is its inverse. With a parent turned 90 about z, asking for
  // world z 120 stores local z 30.
  Quat inv{pr.w, -pr.x, -pr.y, -pr.z};
  assign(local_euler_, (inv * Quat::from_euler(world_degrees)).to_euler());
}

Vec3 Object::lossy_scale() const {
  Vec3 s = local_scale_;
  for (Object* p = parent(); p; p = p->parent()) {
    s.x *= p->local_scale_.x;
    s.y *= p->local_scale_.y;
    s.z *= p->local_scale_.z;
  }
  return s;
}

void Object::set_parent(Object* new_parent, bool keep_world) {
  assert(new_parent != this && "an object cannot be its own parent");
  for (Object* a = new_parent; a; a = a->parent()) assert(a != this && "re-parenting would make a cycle");
  if (new_parent == parent()) return;
  bool was_active = active_in_hierarchy();
  // World pose is read while the old parent is still linked; after the relink these calls would
  // answer for the new chain.
  Mat4 world = world_matrix();
  Quat world_rot = rotation();
  Vec3 world_scale = lossy_scale();
  runtime_->note_index_change(*this);  // where it was, should it leave the scene

  if (Object* old = parent()) {
    old->note_change();
    auto& sib = old->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it)
      if (*it == ref_) {
        sib.erase(it);
        break;
      }
  } else {
    runtime_->remove_root(*this);
  }
  if (new_parent) {
    parent_ = new_parent->ref();
    new_parent->children_.push_back(ref_);
    // The parent needs its own call: a moved object already stamped in this period ends the climb
    // at itself, and the new ancestors would not learn of the change.
    new_parent->note_change();
    attached_ = false;
  } else {
    parent_ = {};
    attached_ = true;
    runtime_->scene_roots_.push_back(ref_);
  }
  note_hierarchy_change();
  runtime_->note_index_change(*this);
  // The kept pose still reflects the old chain, and with keep_world false nothing below would drop
  // it.
  forget_pose();
  if (keep_world) {
    assign(local_position_, new_parent ? new_parent->world_matrix().inverse_affine().transform_point(
                                             {world.m[12], world.m[13], world.m[14]})
                                       : Vec3{world.m[12], world.m[13], world.m[14]});
    set_euler(world_rot.to_euler());
    Vec3 ps = new_parent ? new_parent->lossy_scale() : Vec3{1, 1, 1};
    // Divides out the new parent's scale per axis: world 2 under 4 stores 0.5. Under a zero axis
    // no quotient exists, so the world value is stored as it is.
    assign(local_scale_, {ps.x != 0 ? world_scale.x / ps.x : world_scale.x,
                          ps.y != 0 ? world_scale.y / ps.y : world_scale.y,
                          ps.z != 0 ? world_scale.z / ps.z : world_scale.z});
  }
  bool now_active = active_in_hierarchy();
  if (was_active != now_active) runtime_->activation_changed(*this, now_active);
}

// Descends one name per slash, taking the first child with that name and never backtracking to a
// namesake. An empty path gives this object.
Object* Object::find_child(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const auto& ch : cur->children_)
      if (Object* o = ch.get(); o && o->name_ == part) {
        next = o;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(cur);
}

Component* Object::add_component(const ComponentClass& cls) {
  return attach_component(cls.create(), &cls);
}

Component* Object::attach_component(std::unique_ptr<Component> c, const ComponentClass* cls) {
  Component* raw = c.get();
  // Object, class and serial are set before awake runs, because the hook may already use them.
  raw->object_ = this;
  raw->class_ = cls ? cls : ClassRegistry::global().find(typeid(*raw));
  raw->serial_ = runtime_->next_serial_++;
  components_.push_back(std::move(c));
  note_hierarchy_change();
  runtime_->note_index_change(*this);
  if (awoken_) {
    raw->awoken_ = true;
    // Tells run_starts to look again; with an unchanged count it could skip the new component's
    // Start.
    ++runtime_->wakes_;
    raw->awake();
    // awake may have disabled the component, hidden the object or already made it live, so all
    // three are checked afterwards.
    if (raw->enabled_ && active_in_hierarchy() && !raw->live_) {
      raw->live_ = true;
      raw->on_enable();
    }
  }
  return raw;
}

Component* Object::component_by_serial(uint32_t serial) const {
  for (const auto& c : components_)
    if (c->serial_ == serial) return c.get();
  return nullptr;
}

}  // namespace tf
