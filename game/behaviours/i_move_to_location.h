// game/behaviours/i_move_to_location.h — what a script that glides an object towards a target
// offers its users: the target, the object's start and the glide's end, one glide step and a
// return to the start. MoveToLocation implements it.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tf {

class IMoveToLocation {
 public:
  virtual ~IMoveToLocation() = default;

  virtual ObjectRef GetMoveTo() const = 0;
  virtual void SetMoveTo(ObjectRef target) = 0;
  /// The object's local position when it was created.
  virtual Vec3 GetStartPosition() const = 0;
  virtual void SetStartPosition(Vec3 position) = 0;
  /// The glide's end: x and y in the object's parent's space (z is 0).
  virtual Vec2 GetEndPosition() const = 0;
  virtual void SetEndPosition(Vec2 position) = 0;

  /// One glide step: the frame-time share of the remaining way to the end.
  virtual void MoveToEndPosition() = 0;
  /// Puts the object back at its reset position.
  virtual void ResetToStartPosition() = 0;
};

}  // namespace tf
