// game/games/grow/hose_movement.h — on the hose: while the child drags it, it slides along the
// bottom edge of the screen under the finger. Only the finger's x counts, kept 30 px from either
// edge (on a screen narrower than 60 px the hose stays at the centre); the hose sits on the bottom
// edge at depth 1 in front of the camera. It hides itself on creation (the controller shows it)
// and goes back to its scene position on ResetToDefaultPosition.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/pointer_handler.h"

namespace tf {

template <class T>
class ClassBuilder;

class HoseMovement : public Component, public PointerHandler {
 public:
  static constexpr float kEdgeMargin = 30;  // pixels
  static constexpr float kDepth = 1;        // world units in front of the camera

  static void describe(ClassBuilder<HoseMovement>& c);

  /// The x the hose takes for a finger at `touch_x` on a screen `width` pixels wide.
  static float ClampedX(float touch_x, float width);
  void ResetToDefaultPosition();

  void on_pointer_drag(const PointerEvent& e) override;

  float _mousePosX = 0;
  Vec3 defaultPosition;

 protected:
  void awake() override;
};

}  // namespace tf
