// engine/input/pointer_dispatch.h — the PointerHandlers step: finds the object under a press by
// hit test and tells its PointerHandler components about the press, drag, release and tap.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tf {

class Input;
class Object;
class Runtime;

class PointerDispatch {
 public:
  /// Runs the step for this frame's pointer state (see pointer_handler.h for what is called when).
  void run(Runtime& rt, const Input& input);
  /// The object the current press began on, or nullptr. Valid until the end of the frame.
  Object* pressed_object() const { return pressed_.get(); }

  /// The object of the topmost collider under a screen pixel (bottom-left origin), through the
  /// main camera and the physics hit test; nullptr without a camera, physics or collider there.
  /// Valid until the end of the frame.
  static Object* object_at_pixel(Runtime& rt, Vec2 screen_pixel);

 private:
  ObjectRef pressed_;
};

}  // namespace tf
