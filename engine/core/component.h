// engine/core/component.h — the base of every script and engine component.
// The runtime calls its hooks at the moments of the frame order (see runtime.h); a component never
// outlives its object. Pointer and contact hooks live in the input and physics modules as interfaces.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/handle.h"

namespace tf {

class Object;
class Runtime;
struct ComponentClass;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The object this component is attached to; valid for the component's whole life.
  Object& object() const { return *object_; }
  /// The runtime that owns the object.
  Runtime& runtime() const;

  /// A disabled component gets no Start, Update or LateUpdate.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool active_and_enabled() const;

  /// The registered class of this component (name, fields, operations); nullptr for unregistered ones.
  const ComponentClass* component_class() const { return class_; }
  /// Unique on its runtime; used by handles.
  uint32_t serial() const { return serial_; }
  /// A handle to this component, typed as T (this component's class or one of its interfaces).
  template <class T>
  Ref<T> ref() const;

  /// Records a change of this component's object (Object::note_change): a field that work
  /// following from the object reads (the interface layout) was set. Field writes through the class
  /// description (loading, animations) call it; so do setters of such fields. Harmless on a
  /// component not attached to an object.
  void note_change() const;

  /// Writes a line to the runtime's log at Info level.
  void log(std::string line) const;

  /// True when this component's update and late update would change nothing in the coming frames
  /// unless something else happens first (input, a delayed call, a routine, an animation event, a
  /// change made by another script): a window whose screen is still may then sleep until the next
  /// timed change (Runtime::next_change). A component without an update or late update of its own
  /// is quiet (the runtime learns so the first time it calls them). One with its own is quiet when
  /// the engine saw it still: its class is described, does not act on the clock by itself
  /// (ClassBuilder::reads_clock), its described fields held the same values after the last frame as
  /// after the one before, and that last frame changed nothing the engine sees (Runtime::
  /// frame_was_still). A class whose update reads what changes unseen (a member it keeps outside
  /// its fields, a static another script sets without Runtime::note_unseen_change) overrides this
  /// with the condition under which it has nothing to do.
  virtual bool quiet() const;

 protected:
  /// Once, when the object first becomes active in the hierarchy (or when added to an awake object).
  virtual void awake() {}
  /// Once, in the frame's start step, before the first update; only while active and enabled.
  virtual void start() {}
  /// Every frame while active and enabled.
  virtual void update() { own_update_ = false; }
  /// Every frame after all updates, routines and animators.
  virtual void late_update() { own_late_update_ = false; }
  /// When the component becomes active and enabled (after awake on first activation).
  virtual void on_enable() {}
  /// When it stops being active and enabled, including just before destruction.
  virtual void on_disable() {}
  /// At the end of the frame in which its object was destroyed (only if it had awoken).
  virtual void on_destroy() {}

 private:
  friend class Runtime;
  friend class Object;
  Object* object_ = nullptr;
  const ComponentClass* class_ = nullptr;
  uint32_t serial_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // between on_enable and on_disable
  // Until the base update (late update) has run, the class is taken to have one of its own.
  bool own_update_ = true;
  bool own_late_update_ = true;
  // What the runtime last saw of the described fields (watch_frame_end), after which frame, and
  // whether they were the same as after the frame before.
  mutable std::string fields_seen_;
  mutable uint64_t fields_seen_after_ = 0;
  mutable bool fields_held_ = false;
};

}  // namespace tf
