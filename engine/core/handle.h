// engine/core/handle.h — handles to scene objects and components.
// A handle is {index, generation, runtime}: once its object is gone, or its runtime is, it resolves
// to nothing, so a script that keeps a reference never touches freed memory. It resolves through
// the runtime it names (its `runtime` id), whichever runtime is current: several runtimes may live
// side by side (tests, the driver) and each one's handles and object links stay right.
#pragma once

#include <cstdint>

namespace tf {

class Object;
class Component;

/// A weak reference to a scene object. Default-constructed handles resolve to nothing.
struct ObjectRef {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 means empty
  uint32_t runtime = 0;     // which runtime issued it

  /// The object, or nullptr when it is destroyed, empty, or its runtime is gone.
  /// Valid until the end of the current frame.
  Object* get() const;
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
    return a.index == b.index && a.generation == b.generation && a.runtime == b.runtime;
  }

  // Conveniences that do nothing on a handle that resolves to nothing.
  /// Shows or hides the object.
  void set_active(bool active) const;
  /// True when the object exists and is active in the hierarchy.
  bool active() const;
};

/// A weak reference to a component of type T (a class or an interface it implements).
template <class T>
struct Ref {
  ObjectRef object;
  uint32_t serial = 0;  // the component's serial on its object's runtime

  /// The component, or nullptr when it or its object is gone. Valid until the end of the frame.
  T* get() const;
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.object == b.object && a.serial == b.serial; }
};

}  // namespace tf
