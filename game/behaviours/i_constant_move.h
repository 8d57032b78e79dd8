// game/behaviours/i_constant_move.h — what a script that slides an object along a path between two
// markers offers its users: the object it reports as moved, the path's start, end and first start
// (the reset position), the speed, a step along the object's own −x, and a reset of the start.
// ConstantMove is the plain form; the Pollinate bee implements it with a flight of its own.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tf {

class IConstantMove {
 public:
  virtual ~IConstantMove() = default;

  virtual ObjectRef GetObjectToMove() const = 0;
  virtual void SetObjectToMove(ObjectRef object) = 0;
  /// Where the object is put back (local position).
  virtual Vec3 GetStartPosition() const = 0;
  virtual void SetStartPosition(Vec3 position) = 0;
  /// The end of the path (local position).
  virtual Vec3 GetEndPosition() const = 0;
  virtual void SetEndPosition(Vec3 position) = 0;
  /// The first start position, kept to restore the start.
  virtual Vec3 GetResetPosition() const = 0;
  virtual void SetResetPosition(Vec3 position) = 0;
  /// World units per second.
  virtual float GetSpeed() const = 0;
  virtual void SetSpeed(float speed) = 0;

  /// Moves the script's own object by −speed × frame time along its own x axis (world units).
  virtual void MoveToEndPosition() = 0;
  /// The start position becomes the reset position again; the object does not move.
  virtual void ResetStartPosition() = 0;
};

}  // namespace tf
