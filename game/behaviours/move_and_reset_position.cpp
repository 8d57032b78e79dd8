/*
 * Flips a pair of moved and at-rest flags by comparing the object's local position with its
 * parent's origin every frame. The pointer release reads the moved flag to decide whether to put
 * the object back.
 */
#include "game/behaviours/move_and_reset_position.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void MoveAndResetPosition::describe(ClassBuilder<MoveAndResetPosition>& c) {
  c.field("distance", &MoveAndResetPosition::distance)
      .field("hasMoved", &MoveAndResetPosition::hasMoved)
      .field("stopUpdate", &MoveAndResetPosition::stopUpdate);
}

void MoveAndResetPosition::start() {
  const Vec3 p = object().local_position();
  defaultPos = {p.x, p.y};
  scaleDown = object().local_scale();
  scaleUp = scaleDown * kScaleUpRatio;
}

void MoveAndResetPosition::update() {
  if (distance > kLiftDistance) object().set_local_scale(scaleUp);
  const Vec3 p = object().local_position();
  if (stopUpdate && (p.x != 0 || p.y != 0)) {
    hasMoved = true;
    stopUpdate = false;
  }
  // Runs after the lift above, so at the origin the rest size wins within the same frame.
  if (p.x == 0 && p.y == 0) {
    hasMoved = false;
    stopUpdate = true;
    object().set_local_scale(scaleDown);
  }
}

void MoveAndResetPosition::on_pointer_up(const PointerEvent&) {
  if (hasMoved) object().set_local_position({defaultPos.x, defaultPos.y, 0});
}

}  // namespace tf
