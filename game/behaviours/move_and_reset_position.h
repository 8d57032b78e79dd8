// game/behaviours/move_and_reset_position.h — sends its object back to its start position when a
// press that moved it ends, and gives it its rest size while it sits at its parent's origin.
//
// Before the first frame it keeps the local (x, y) as defaultPos and its local scale as the rest
// size (scaleDown); scaleUp is the rest size × 112/108, the lift a held object shows. Every frame:
//   1. distance > 130 gives the object scaleUp (nothing feeds distance: it stays 0);
//   2. at rest (stopUpdate), any local x or y other than 0 marks the object as moved;
//   3. at local (0, 0) exactly, the object is at rest again and takes scaleDown.
// On the release of a press that began on it, a moved object goes back to (defaultPos, 0); the
// flags change only when it is next seen at the origin. The "moved" test is against the parent's
// origin, not defaultPos: an object that starts elsewhere counts as moved from its first frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/pointer_handler.h"

namespace tf {

template <class T>
class ClassBuilder;

class MoveAndResetPosition : public Component, public PointerHandler {
 public:
  /// The lift of a held object over its rest size.
  static constexpr float kScaleUpRatio = 112.0f / 108.0f;
  /// The distance beyond which the object is lifted.
  static constexpr float kLiftDistance = 130.0f;

  static void describe(ClassBuilder<MoveAndResetPosition>& c);

  float GetDistance() const { return distance; }

  Vec2 defaultPos;
  Vec3 scaleUp;
  Vec3 scaleDown;
  float distance = 0;
  bool hasMoved = false;
  bool stopUpdate = true;

  void on_pointer_up(const PointerEvent& e) override;

 protected:
  void start() override;
  void update() override;
};

}  // namespace tf
