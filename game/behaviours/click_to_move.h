// game/behaviours/click_to_move.h — lets its object glide towards the point where the finger is
// held, anywhere on the screen. Each frame the held pointer (through the main camera) replaces the
// target's (x, y); then, held or not, the object covers frame time × 1.6 of the remaining way to
// (target, z 0), at most all of it, so it slows as it nears and keeps gliding to the last point
// touched after the release.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

class ClickToMove : public Component {
 public:
  /// The share of the remaining way covered per second of frame time.
  static constexpr float kGlideRate = 1.6f;

  static void describe(ClassBuilder<ClickToMove>& c);

  /// The target point, world units.
  Vec2 mousePos2D;
  Vec3 moveToPos;

 protected:
  void start() override;
  void update() override;

 private:
  void Move(Vec2 target);
  Vec3 step_towards(Vec3 target) const;
};

}  // namespace tf
