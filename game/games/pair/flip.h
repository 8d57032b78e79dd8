// game/games/pair/flip.h — turns its object half a turn about its own vertical axis when
// FlipOnClick() is invoked, at 150 degrees per second, and comes to rest at exactly (0, 180, 0).
// A turn from upright takes 1.2 s; there is no turn back (a turn started at rest at 180 degrees
// ends in the next frame, where it was). Scene data sets none of its fields; `isflipping` is
// described so that a turn started is a change the frame loop sees.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

class Flip : public Component {
 public:
  static void describe(ClassBuilder<Flip>& c);

  /// Starts a turn.
  void FlipOnClick() { isflipping = true; }

  /// Degrees per second.
  float flipSpeed = 150;
  /// The turning axis in the object's own space and, read as Euler degrees, the rest rotation.
  Vec3 flipV{0, 180, 0};
  bool isflipping = false;
  /// y: the object's y Euler angle measured last, degrees 0..360.
  Vec3 getAngleV{0, 0, 0};

 protected:
  void update() override;
};

}  // namespace tf
