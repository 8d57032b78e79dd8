/*
 * Steps the object first and measures afterwards, so a step that reaches the end is answered in
 * the same update and the object is not left beyond it. The markers are read once, in start;
 * moving them later does not change the path.
 */
#include "game/behaviours/constant_move.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"

namespace tf {

void ConstantMove::describe(ClassBuilder<ConstantMove>& c) {
  c.field("_objectToMove", &ConstantMove::_objectToMove)
      .field("_startPositionPoint", &ConstantMove::_startPositionPoint)
      .field("_endPositionPoint", &ConstantMove::_endPositionPoint)
      .field("_speed", &ConstantMove::_speed)
      .field("resetStartPositionAtDistance", &ConstantMove::resetStartPositionAtDistance)
      .field("distanceLeft", &ConstantMove::distanceLeft)
      .field("_startPosition", &ConstantMove::_startPosition)
      .field("_endPosition", &ConstantMove::_endPosition)
      .field("_resetPosition", &ConstantMove::_resetPosition);
  // Without markers the path would run to the origin: say so when the scene is loaded.
  c.required("_startPositionPoint", &ConstantMove::_startPositionPoint)
      .required("_endPositionPoint", &ConstantMove::_endPositionPoint);
  c.op("MoveToEndPosition", &ConstantMove::MoveToEndPosition)
      .op("ResetStartPosition", &ConstantMove::ResetStartPosition);
}

void ConstantMove::start() {
  const Vec3 own = object().local_position();
  const Object* start_point = _startPositionPoint.get();
  const Object* end_point = _endPositionPoint.get();
  // Only x comes from a marker; y and z are the object's own, so the return does not shift its
  // height or depth.
  _startPosition = {start_point ? start_point->local_position().x : own.x, own.y, own.z};
  _resetPosition = _startPosition;
  _endPosition = {end_point ? end_point->local_position().x : own.x, own.y, own.z};
}

void ConstantMove::update() {
  MoveToEndPosition();
  const Vec3 here = object().local_position();
  distanceLeft = (_endPosition - here).length();
  if (distanceLeft <= static_cast<float>(resetStartPositionAtDistance) || passed_end()) {
    // A start given through SetStartPosition serves passed_end until this point; the return goes
    // to the reset position.
    _startPosition = _resetPosition;
    object().set_local_position(_startPosition);
  }
}

void ConstantMove::MoveToEndPosition() { object().move_along_own_axes({-_speed * runtime().delta_time(), 0, 0}); }

bool ConstantMove::passed_end() const {
  const float way = _endPosition.x - _startPosition.x;
  // With start and end at the same x there is no direction to judge by, which leaves the distance
  // test alone.
  if (way == 0) return false;
  // The product is positive when the object lies past the end in the direction of travel: start 10
  // and end -10 give way -20, and at x = -10.3 the result is -0.3 × -20 = 6.
  return (object().local_position().x - _endPosition.x) * way >= 0;
}

}  // namespace tf
