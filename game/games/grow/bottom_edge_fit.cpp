#include "game/games/grow/bottom_edge_fit.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"

namespace tf {

void BottomEdgeFit::describe(ClassBuilder<BottomEdgeFit>& c) {
  c.field("aboveBottom", &BottomEdgeFit::aboveBottom).field("belowTop", &BottomEdgeFit::belowTop);
}

void BottomEdgeFit::Fit() {
  Camera* camera = main_camera(runtime());
  if (!camera) return;
  Rect view = camera->visible_world_rect();
  float y = view.min.y + aboveBottom;
  if (belowTop > 0) y = std::min(y, view.max.y - belowTop);
  Vec3 p = object().position();
  if (p.y != y) object().set_position({p.x, y, p.z});
}

}  // namespace tf
