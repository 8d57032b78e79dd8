// game/shell/reset_position.h — writes its object's starting placement to the log before its
// first frame (a layout aid; nothing reads the values).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tf {

class ResetPosition : public Component {
 public:
  Vec2 orgPos;
  Vec3 orgRot;
  Vec3 orgScale{1, 1, 1};

 protected:
  void start() override;
};

}  // namespace tf
