// game/behaviours/lock_object_screen_boundery.h — keeps its object inside the visible screen.
// After every frame's scripts (late update) the object's world x and y are clamped so that its
// sprite, measured before the first frame, stays within the rectangle the main camera shows now
// (so a turned phone or a resized window is followed); an object wider or taller than the screen
// stays centred on that axis. z never changes. Without a main camera nothing moves.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

class LockObjectScreenBoundery : public Component {
 public:
  /// Inside the screen as the camera shows it now (or there is no camera). Told here, not by the
  /// engine: the camera's view follows the screen's size, which is no field and no change the
  /// engine sees.
  bool quiet() const override;
  static void describe(ClassBuilder<LockObjectScreenBoundery>& c);

  /// The visible rectangle's bottom-left and top-right corners, world units, as last measured.
  Vec2 _screenMin, _screenMax;
  /// Half the sprite's width and height, world units (0 without a sprite renderer).
  float _objectWidth = 0, _objectHeight = 0;

 protected:
  void start() override;
  void late_update() override;

 private:
  bool measure_screen();
};

/// `value` kept within [low, high]; the middle of the two when the range is empty (low > high).
float clamp_or_centre(float value, float low, float high);

}  // namespace tf
