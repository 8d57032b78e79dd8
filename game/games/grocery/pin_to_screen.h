// game/games/grocery/pin_to_screen.h — keeps its object at a point of the visible screen: the
// point `anchor` of the rectangle the main camera shows (0..1 from its bottom-left corner) plus
// `offset` world units, before the first frame and after every frame's scripts, so a turned phone
// or a resized window is followed. z stays. Children (animated ones too) move with it.
// Its rest is the engine's (Component::quiet): what it follows, the screen's size and the camera,
// changes only in frames the engine sees change.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

class PinToScreen : public Component {
 public:
  static void describe(ClassBuilder<PinToScreen>& c);

  Vec2 anchor{0.5f, 0};
  Vec2 offset;

  /// Places the object (see above); nothing without a main camera.
  void Pin();

 protected:
  void start() override { Pin(); }
  void late_update() override { Pin(); }

 private:
  /// Where the object belongs now; nothing without a main camera.
  std::optional<Vec3> wanted() const;
};

}  // namespace tf
