// engine/input/pointer_dispatch.h — the PointerHandlers step: finds the object under a press by
// hit test (world_object_under, pointer_hit.h: the interface covers the world) and tells its
// PointerHandler components about the press, drag, release and tap, each with the pointer's
// positions and movement (PointerEvent).
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/input/pointer_handler.h"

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

  /// The event a handler on `object` hears for the pointer at `screen`, a press begun at
  /// `press_screen` and the pointer at `previous` in the last frame.
  static PointerEvent event_for(Runtime& rt, const Object& object, Vec2 screen, Vec2 press_screen, Vec2 previous,
                                int64_t finger);

 private:
  ObjectRef pressed_;
  Vec2 press_screen_{};
  Vec2 last_screen_{};  // the pointer at the end of the previous step
};

}  // namespace tf
