// game/games/pollinate/harvester_script.h — moves the Pollinate harvester (the picking hand,
// tagged "Harvester"): while a finger is held anywhere on the screen the harvester sits under it,
// so a tap on a fruit picks it and a slide picks every fruit it crosses; when the finger lifts it
// goes back to where the scene put it, clear of the fruits.
//
// It comes down where the finger does (a jump from its rest), then slides along the finger's
// path with its Rigidbody2D (slide_to), so a quick slide on a slow frame still passes over every
// fruit on the way, the stretch up to the lift included; without a body it jumps to the finger.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

class HarvesterScript : public Component {
 public:
  static void describe(ClassBuilder<HarvesterScript>& c);

  /// Where the harvester waits while no finger is held (local position, taken before its first
  /// frame).
  Vec3 restPosition{};

 protected:
  void start() override;
  void update() override;

 private:
  bool down_ = false;  // under the finger since it came down there
};

}  // namespace tf
