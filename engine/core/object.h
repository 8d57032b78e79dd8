// engine/core/object.h — a scene object: name, tag, active flag, transform, components.
// Positions are world units; rotations are Euler degrees (applied z, then x, then y).
// Objects are created and destroyed only through the Runtime; destruction takes effect at the end
// of the frame. Holders of an object across frames keep an ObjectRef, not an Object*.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tf {

class Runtime;
struct ComponentClass;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  /// "" for untagged.
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }

  /// The object's own flag.
  bool active_self() const { return active_; }
  /// Its own flag and every ancestor's, and the object is part of a scene (not detached).
  bool active_in_hierarchy() const;
  /// Shows or hides the object. Showing runs Awake of never-awoken components at once.
  void set_active(bool active);

  ObjectRef ref() const { return ref_; }
  Runtime& runtime() const { return *runtime_; }
  /// True from destroy() until the end of the frame.
  bool destroy_pending() const { return destroy_pending_; }
  /// Destroys this object and its children at the end of the frame.
  void destroy();

  // ---- transform ----
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) { assign(local_position_, p); }
  /// Local rotation, Euler degrees.
  Vec3 local_euler() const { return local_euler_; }
  void set_local_euler(Vec3 e) { assign(local_euler_, e); }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) { assign(local_scale_, s); }

  /// World position.
  Vec3 position() const;
  void set_position(Vec3 world);
  /// World rotation as a quaternion and as Euler degrees in [0, 360).
  Quat rotation() const;
  Vec3 euler() const;
  void set_euler(Vec3 world_degrees);
  /// The product of the scales up the chain (exact without rotations, as its name says otherwise).
  Vec3 lossy_scale() const;
  /// Moves the object by `delta` world units along its own axes: the directions come from its
  /// world rotation only, never from any scale, so a mirrored object (scale x −1) still moves
  /// along its own −x when `delta.x` is negative, and a scale of 70 does not make the step 70 times
  /// longer. Equals set_position(position() + rotation().rotate(delta)).
  void move_along_own_axes(Vec3 delta);
  /// Local-to-world matrix.
  Mat4 world_matrix() const;
  Mat4 local_matrix() const;

  // ---- hierarchy ----
  Object* parent() const;
  /// Children in order; entries may be objects pending destruction.
  const std::vector<ObjectRef>& children() const { return children_; }
  size_t child_count() const { return children_.size(); }
  Object* child(size_t i) const;
  /// Re-parents. keep_world keeps the world placement, otherwise the local one. nullptr = scene root.
  void set_parent(Object* parent, bool keep_world = true);
  /// A descendant by slash-separated names ("Panel/Star"), including inactive ones; nullptr if none.
  Object* find_child(std::string_view path) const;
  /// The topmost ancestor (itself when it has no parent).
  Object* root();

  // ---- components ----
  /// Adds a component of type T (registered or not). Runs its Awake at once if the object is awake.
  template <class T, class... Args>
  T* add_component(Args&&... args);
  /// Adds a component created by the class registry.
  Component* add_component(const ComponentClass& cls);
  /// The first component that is a T (class or interface), or nullptr.
  template <class T>
  T* get_component() const;
  /// The n-th (0-based) component that is a T, or nullptr.
  template <class T>
  T* get_component(size_t nth) const;
  template <class T>
  std::vector<T*> get_components() const;
  /// The first T on this object or a descendant (active descendants only unless include_inactive).
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* component_by_serial(uint32_t serial) const;

  // ---- change stamps ----
  // Work that follows from objects and keeps its results between frames (the interface layout)
  // learns what changed since it last looked from these stamps (Runtime::change_stamp). A change
  // is: the transform set to a different value, the active flag, the parent, the children (one
  // added, removed, or about to be destroyed), a component added or enabled or disabled, a field
  // written through the class description (loading, animations), and what a component reports
  // with note_change().
  /// The stamp of the last change to this object itself (its creation, at first).
  uint64_t changed_at() const { return changed_at_; }
  /// The latest stamp of a change to this object or anything under it.
  uint64_t subtree_changed_at() const { return subtree_changed_at_; }
  /// Records a change of this object now: its stamp and its ancestors' subtree stamps.
  void note_change();

 private:
  friend class Runtime;
  friend class Component;
  Object(Runtime& rt, ObjectRef ref, std::string name);
  Component* attach_component(std::unique_ptr<Component> c, const ComponentClass* cls);
  // Sets a transform field, noting a change only when the value differs (bit for bit: a write of
  // the same value changes nothing that follows from it).
  void assign(Vec3& field, Vec3 v) {
    if (std::memcmp(&field, &v, sizeof v) == 0) return;
    field = v;
    note_change();
    if (&field == &local_euler_) local_rotation_kept_ = false;
    forget_pose(&field == &local_euler_);
  }
  // The world matrix and rotation, each kept until a transform on the way up to the root changes
  // it (forget_pose): a move or a new scale leaves the rotation as it is.
  const Mat4& kept_world() const;
  const Quat& kept_rotation() const;
  // The local rotation as a quaternion, kept until the local Euler angles change (a move or a new
  // scale leaves it).
  const Quat& local_rotation() const;
  /// Drops the kept world matrix of this object and of everything under it, and with
  /// `rotation_too` their rotations. Either is only kept while the parent's is, so an object
  /// without one has none kept below it either.
  void forget_pose(bool rotation_too = true);
  /// note_change(), and which objects are active, or their order, may have changed.
  void note_hierarchy_change();

  Runtime* runtime_;
  ObjectRef ref_;
  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool attached_ = false;  // part of the scene or the survivors (set on the root, read through root())
  bool awoken_ = false;
  bool destroy_pending_ = false;
  Vec3 local_position_{};
  Vec3 local_euler_{};
  Vec3 local_scale_{1, 1, 1};
  ObjectRef parent_;
  std::vector<ObjectRef> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t changed_at_ = 0;
  uint64_t subtree_changed_at_ = 0;
  // Runtime::note_index_change: the index this object was last noted for, and the one whose making
  // last walked it as part of a noted subtree (scene_index.cpp).
  uint64_t noted_for_index_ = 0;
  uint64_t walked_for_index_ = 0;  // at least changed_at_, and each ancestor's is at least this
  mutable Mat4 world_;
  mutable Quat rotation_;
  mutable Vec3 euler_{};  // rotation_ in degrees
  mutable Quat local_rotation_;
  mutable bool world_kept_ = false;
  mutable bool rotation_kept_ = false;
  mutable bool euler_kept_ = false;
  mutable bool local_rotation_kept_ = false;
};

// ---- template implementations ----

template <class T, class... Args>
T* Object::add_component(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  attach_component(std::move(c), nullptr);
  return raw;
}

template <class T>
T* Object::get_component() const {
  for (const auto& c : components_)
    if (auto* t = component_cast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::get_component(size_t nth) const {
  for (const auto& c : components_)
    if (auto* t = component_cast<T>(c.get())) {
      if (nth == 0) return t;
      --nth;
    }
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_components() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = component_cast<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* Object::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy()) return nullptr;
  if (auto* t = get_component<T>()) return t;
  for (const auto& ch : children_)
    if (Object* o = ch.get())
      if (auto* t = o->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy()) return out;
  for (auto* t : get_components<T>()) out.push_back(t);
  for (const auto& ch : children_)
    if (Object* o = ch.get())
      for (auto* t : o->get_components_in_children<T>(include_inactive)) out.push_back(t);
  return out;
}

template <class T>
T* Ref<T>::get() const {
  Object* o = object.get();
  if (!o) return nullptr;
  return component_cast<T>(o->component_by_serial(serial));
}

template <class T>
Ref<T> Component::ref() const {
  assert(dynamic_cast<const T*>(this) && "Component::ref<T>: component is not a T");
  return Ref<T>{object_->ref(), serial_};
}

}  // namespace tf
