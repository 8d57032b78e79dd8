// game/games/grocery/speech_bubble_follow.h — keeps the speech bubble (an interface element right
// under its canvas, anchored at the canvas's centre) beside the animal that is shown, at the same
// size in world units on every screen. Each late update: the place of the first active animal of
// `animals` (its x, and the height of its parent, the stage it stands on: the animal's sway and
// hops do not carry the bubble, which would only draw a large picture again) plus `offset` (world
// units) becomes the bubble's anchored position, and its scale makes one world unit measure
// `canvasUnitsPerWorldUnit` of its own units. With no animal shown it stays.
// Its rest is the engine's (Component::quiet): the animals' transforms and the canvas's scale,
// all it follows, change only in frames the engine sees change.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

class SpeechBubbleFollow : public Component {
 public:
  static void describe(ClassBuilder<SpeechBubbleFollow>& c);

  std::vector<ObjectRef> animals;
  /// From the animal's position to the bubble's pivot, world units.
  Vec2 offset;
  /// The bubble's own units per world unit (its size as drawn on a 16:9 screen).
  float canvasUnitsPerWorldUnit = 120;

  /// Places the bubble by the animal shown now (see above).
  void Follow();

 protected:
  void start() override { Follow(); }
  void late_update() override { Follow(); }

 private:
  struct Placement {
    std::optional<Vec3> scale;     // none: the canvas has no size to measure
    std::optional<Vec2> position;  // none: no animal shown
  };
  /// What Follow sets now; nullopt when it sets nothing (no canvas or no rect).
  std::optional<Placement> placement() const;
};

}  // namespace tf
