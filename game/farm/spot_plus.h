// game/farm/spot_plus.h — the "+" of one building spot, which opens the shop's buildings for that
// spot (MyFarmLogisticsScript, by its name "addBUbtn<n>"). It stands where the child looks for it:
// on the spot itself while the spot is free, and beside the building (or on its corner, where the
// screen leaves no room beside it) once one stands there, so that the building can still be
// changed. It keeps its size: a smaller "+" would be too small for a finger on a small screen.
// Placed in its late update: a building the shop places in its own late update, later in the
// frame, is followed in the next frame (a building shown is a change the frame loop sees).
//
// Fields: `spot` (the spawn position), `freeOffset` and `takenOffset`: the "+"'s world position
// from the spot's, for a free spot and for a spot with a building on it.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

class SpotPlus : public Component {
 public:
  static void describe(ClassBuilder<SpotPlus>& c);

  /// True while a building stands on the spot (a shown child).
  bool Taken() const;

  ObjectRef spot;
  Vec3 freeOffset{0, 1, 0};
  Vec3 takenOffset{2, 0.6f, 0};

 protected:
  void late_update() override;

 private:
  std::optional<bool> placed_;  // the state the "+" stands for
};

}  // namespace tf
