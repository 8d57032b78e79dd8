// game/games/grow/bottom_edge_fit.h — keeps its object a fixed height above the bottom edge of
// what the main camera shows, whatever the screen's shape, so the garden bed and the hose stay at
// the child's fingers; optionally no nearer to the top edge than `belowTop`. On screens taller
// than `referenceHeight` world units it grows with the room it has, up to `maxScale` (the
// distances to the edges grow with it). With `lowest` > 0 it never sinks below that height above
// the bottom edge: where `belowTop` would push it lower (a wide phone, too short for the progress
// bar, the stage and the bed one above the other) it stays there and shrinks instead, so that it
// keeps `belowTop` (shrunk alike) below the top edge, down to kSmallest. Only y and the scale
// change; it follows the screen on every frame (a turned phone).
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

class BottomEdgeFit : public Component {
 public:
  /// The object already has the height and the scale the screen asks for (or there is no camera).
  /// Told here, not by the engine: the camera's view follows the screen's size, which is no
  /// field and no change the engine sees.
  bool quiet() const override;
  static void describe(ClassBuilder<BottomEdgeFit>& c);

  /// World units above the bottom edge (at scale 1).
  float aboveBottom = 0;
  /// When > 0: world units the object keeps below the top edge at least (wins over aboveBottom).
  float belowTop = 0;
  /// The visible height (world units) at which the object has its scene scale; 0: never scales.
  float referenceHeight = 0;
  float maxScale = 1;
  /// When > 0: world units (at scale 1) above the bottom edge the object never sinks below.
  float lowest = 0;
  static constexpr float kSmallest = 0.6f;

  /// The scale factor for a visible height of `height` world units.
  float ScaleFor(float height) const;
  void Fit();

 protected:
  void start() override;
  void update() override { Fit(); }

 private:
  struct Fitted {
    Vec3 scale;
    float y;
  };
  /// What Fit gives the object now; nullopt without a main camera.
  std::optional<Fitted> fitted() const;

  Vec3 base_scale_{1, 1, 1};
};

}  // namespace tf
