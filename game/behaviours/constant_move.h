// game/behaviours/constant_move.h — slides its object to the left along its own x axis at a
// constant speed and puts it back at the start marker's x when it comes close to the end marker:
// a loop for as long as the scene runs (clouds, a tractor crossing the farm).
//
// Before the first frame the start and end are taken from the markers' local x, with the object's
// own local y and z. Every frame: a step of −speed × frame time along the object's own x (world
// units, whatever its scale), then the distance to the end; at or below
// `resetStartPositionAtDistance` the object goes back to the start in the same frame. It goes back
// as well once it has passed the end marker's x (seen from the start), so a threshold that a large
// step jumps over, or a threshold of 0, still loops instead of sending the object off for ever.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/behaviours/i_constant_move.h"

namespace tf {

template <class T>
class ClassBuilder;

class ConstantMove : public Component, public IConstantMove {
 public:
  static void describe(ClassBuilder<ConstantMove>& c);

  // ---- IConstantMove ----
  ObjectRef GetObjectToMove() const override { return _objectToMove; }
  void SetObjectToMove(ObjectRef object) override { _objectToMove = object; }
  Vec3 GetStartPosition() const override { return _startPosition; }
  void SetStartPosition(Vec3 position) override { _startPosition = position; }
  Vec3 GetEndPosition() const override { return _endPosition; }
  void SetEndPosition(Vec3 position) override { _endPosition = position; }
  Vec3 GetResetPosition() const override { return _resetPosition; }
  void SetResetPosition(Vec3 position) override { _resetPosition = position; }
  float GetSpeed() const override { return _speed; }
  void SetSpeed(float speed) override { _speed = speed; }
  void MoveToEndPosition() override;
  void ResetStartPosition() override { _startPosition = _resetPosition; }

  // ---- designer-set fields ----
  /// Reported through the interface only; the motion always moves this script's own object.
  ObjectRef _objectToMove;
  ObjectRef _startPositionPoint;
  ObjectRef _endPositionPoint;
  /// World units per second.
  float _speed = 0.5f;
  /// Distance to the end (local units) at or below which the object goes back to the start.
  int resetStartPositionAtDistance = 0;
  /// The distance to the end measured last frame.
  float distanceLeft = 0;

  Vec3 _startPosition{};
  Vec3 _endPosition{};
  Vec3 _resetPosition{};

 protected:
  void start() override;
  void update() override;

 private:
  /// True once the object's local x lies at or beyond the end's x, seen from the start.
  bool passed_end() const;
};

}  // namespace tf
