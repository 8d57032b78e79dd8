// engine/input/pointer_handler.h — what a component implements to hear the pointer on its own
// object. The object needs a collider (engine/physics): the press is found by hit test.
#pragma once

namespace tf {

/// Implemented by components (scripts) next to a collider. Every hook is optional. Only active,
/// enabled components hear, in component order; each hook may hide, disable or destroy anything.
/// For one press that began on the object, in this order:
///   on_pointer_down   in the frame of the press, when the object is the topmost hit;
///   on_pointer_drag   every later frame while the pointer stays held (wherever it is);
///   on_pointer_up     in the frame the press ends, wherever the pointer is (also when another
///                     finger took the pointer over or the app went into the background);
///   on_pointer_tap    right after on_pointer_up, only for a real release over the same object.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void on_pointer_down() {}
  virtual void on_pointer_drag() {}
  virtual void on_pointer_up() {}
  virtual void on_pointer_tap() {}
};

}  // namespace tf
