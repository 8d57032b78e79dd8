// game/behaviours/snap_scale_down.h — while its object is marked as snapped, holds it at half its
// start size, flat in z: every frame the local scale becomes (0.5 sx, 0.5 sy, 0) of the scale the
// object had before its first frame, so a scale set by other code lasts until the next update.
// Unmarking stops this and restores nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

class SnapScaleDown : public Component {
 public:
  static void describe(ClassBuilder<SnapScaleDown>& c);

  void CheckSnapped(bool tmpSnapped) { isSnapped = tmpSnapped; }

  bool isSnapped = false;

 protected:
  void start() override;
  void update() override;

 private:
  void ScaleDown();
  Vec3 snapped_scale() const { return {restScale_.x * 0.5f, restScale_.y * 0.5f, 0}; }

  Vec3 restScale_{1, 1, 1};
};

}  // namespace tf
