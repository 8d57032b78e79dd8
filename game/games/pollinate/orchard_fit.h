// game/games/pollinate/orchard_fit.h — lays the Pollinate orchard (trees, buds, bee, basket and
// harvester, all under its object) out on the screen as it is now: standing on the bottom edge,
// centred across, as large as fits under the progress bar. It knows two layouts and takes the one
// that shows the orchard larger:
//   wide — the basket beside the trees (landscape screens);
//   tall — the basket on the grass below the trees, the trees lifted (square and portrait screens).
// A layout moves only the objects of `layoutObjects` (the basket, the harvester's resting place) to
// its positions; the trees and the bee's path keep their places inside the orchard.
// The bee and any other IConstantMove under the orchard keep their pace among the trees: their
// speed (world units per second) is their scene speed times the orchard's scale.
// It lays out when created and again after every frame's work, so a turned phone or a resized
// window rearranges the orchard at once; while the camera shows what it showed at the last layout
// and everything placed is where that layout put it, a layout would change nothing (quiet).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace tf {

template <class T>
class ClassBuilder;
class IConstantMove;

class OrchardFit : public Component {
 public:
  /// The camera shows what it showed at the last layout and everything placed is in its place.
  /// Told here, not by the engine: the camera's view follows the screen's size, which is no
  /// field and no change the engine sees.
  bool quiet() const override;
  static void describe(ClassBuilder<OrchardFit>& c);

  // ---- the wide layout, in the orchard's own units ----
  float wideWidth = 15;
  /// Height above the orchard's origin.
  float wideHeight = 6;
  /// The x of the layout's middle.
  float wideCentreX = 0;
  std::vector<Vec3> widePositions;

  // ---- the tall layout ----
  float tallWidth = 11;
  float tallHeight = 9;
  float tallCentreX = 0;
  /// How far the layout reaches below the orchard's origin (the basket on the grass).
  float tallLift = 3;
  std::vector<Vec3> tallPositions;

  /// The objects a layout places, in the order of the position lists.
  std::vector<ObjectRef> layoutObjects;
  /// World units kept free along the top of the screen (the progress bar, the corner buttons).
  float topMargin = 1.4f;
  /// The largest scale.
  float maxScale = 2;

  /// True while the tall layout is shown.
  bool tall = false;
  float scale = 1;

  /// Lays the orchard out for the camera as it is now; does nothing without a camera.
  void Fit();

 protected:
  void awake() override { Fit(); }
  void late_update() override { Fit(); }

 private:
  struct Paced {
    Ref<Component> mover;
    float speed;
  };
  void pace_movers();

  std::vector<Paced> paced_;
  bool paced_found_ = false;
  // What the last layout saw and did.
  std::optional<Rect> fitted_view_;
  Vec3 placed_at_{};
};

}  // namespace tf
