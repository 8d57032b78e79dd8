// game/games/pollinate/orchard_fit.h — keeps the Pollinate orchard (trees, buds, bee, basket and
// harvester, all children of its object) standing on the bottom edge of what the camera shows,
// centred across, and shrinks it only where the screen is too flat to hold it under the progress
// bar (a 21:9 phone). It places itself when created and again after every frame's work, so a
// turned phone or a resized window moves the whole orchard at once.
#pragma once

#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class OrchardFit : public Component {
 public:
  static void describe(ClassBuilder<OrchardFit>& c);

  /// World units the orchard needs above its origin, at scale 1.
  float designHeight = 6;
  /// World units kept free along the top of the screen (the progress bar, the corner buttons).
  float topMargin = 1.4f;
  /// The largest scale; the orchard never grows past it on tall screens.
  float maxScale = 1;

  /// Places and scales the object for the camera as it is now; does nothing without a camera.
  void Fit();

 protected:
  void awake() override { Fit(); }
  void late_update() override { Fit(); }
};

}  // namespace tf
