// engine/core/press_in.h — a held look laid over an object's scale: while held, the object is
// drawn at a share of whatever scale it has (from its data, an animator, a script); once let go,
// the scale goes back to what it was, unless something else has written it in the meantime, in
// which case that value stands. Call apply() once a frame after the animators (a late update), so
// an animated scale is pressed in as it moves.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace tf {

class PressIn {
 public:
  /// Presses `o` in to `share` of its scale while `held` (x and y; z stays), or takes the press
  /// off. `share` 1 leaves the scale alone.
  void apply(Object& o, bool held, float share) {
    // Channel by channel: an animator that drives only the width leaves the pressed height, which
    // must not be taken for the object's own (it would shrink again each frame).
    Vec3 base = o.local_scale();
    if (applied_) {
      if (base.x == pressed_.x) base.x = before_.x;
      if (base.y == pressed_.y) base.y = before_.y;
    }
    applied_ = held && share != 1.0f;
    if (applied_) {
      before_ = base;
      pressed_ = {base.x * share, base.y * share, base.z};
      o.set_local_scale(pressed_);
    } else if (!(o.local_scale() == base)) {
      o.set_local_scale(base);
    }
  }
  /// True while the press-in is on.
  bool applied() const { return applied_; }

 private:
  bool applied_ = false;
  Vec3 before_{1, 1, 1};
  Vec3 pressed_{1, 1, 1};
};

}  // namespace tf
