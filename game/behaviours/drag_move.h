// game/behaviours/drag_move.h — drags its object with the finger. The press takes the object's
// depth on screen and the grab offset (the object's world position less the world point under the
// finger); while the press lasts the object stands at the world point under the finger at that
// depth plus the offset, so the point where it was grabbed stays under the finger and its z does
// not change. No bounds, no snapping, no smoothing. Needs a collider on the object (the press is
// found by hit test) and a main camera.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/pointer_handler.h"

namespace tf {

template <class T>
class ClassBuilder;

class DragMove : public Component, public PointerHandler {
 public:
  static void describe(ClassBuilder<DragMove>& c);

  /// Stores `veg` in isMoving; nothing here reads it.
  void VegIsMoving(bool veg) { isMoving = veg; }

  /// The object's screen position at the press (pixels, bottom-left origin; z = depth).
  Vec3 screenPoint;
  /// The object's world position less the world point under the finger at the press.
  Vec3 offset;
  bool isMoving = false;

  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
};

}  // namespace tf
