// game/games/grow/bottom_edge_fit.h — keeps its object a fixed height above the bottom edge of
// what the main camera shows, whatever the screen's shape, so the garden bed and the hose stay at
// the child's fingers; optionally no nearer to the top edge than `belowTop`. Only y changes;
// it follows the screen on every frame (a turned phone).
#pragma once

#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class BottomEdgeFit : public Component {
 public:
  static void describe(ClassBuilder<BottomEdgeFit>& c);

  /// World units above the bottom edge.
  float aboveBottom = 0;
  /// When > 0: world units the object keeps below the top edge at least (wins over aboveBottom).
  float belowTop = 0;

  void Fit();

 protected:
  void start() override { Fit(); }
  void update() override { Fit(); }
};

}  // namespace tf
