/*
 * Works out a height and a scale from what the main camera shows and writes them to the object.
 * Fit and quiet share fitted(), so the writing and the test for rest go by the same figures. start
 * has to store the scene scale before its first Fit, because fitted multiplies that base rather
 * than the current scale, which would compound from frame to frame.
 */
#include "game/games/grow/bottom_edge_fit.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"

namespace tf {

void BottomEdgeFit::describe(ClassBuilder<BottomEdgeFit>& c) {
  c.field("aboveBottom", &BottomEdgeFit::aboveBottom)
      .field("belowTop", &BottomEdgeFit::belowTop)
      .field("referenceHeight", &BottomEdgeFit::referenceHeight)
      .field("maxScale", &BottomEdgeFit::maxScale)
      .field("lowest", &BottomEdgeFit::lowest);
}

void BottomEdgeFit::start() {
  base_scale_ = object().local_scale();
  Fit();
}

// With referenceHeight 10 and maxScale 1.5, a height of 12 gives 1.2 and 20 gives 1.5. A maxScale
// below 1 counts as 1.
float BottomEdgeFit::ScaleFor(float height) const {
  if (referenceHeight <= 0 || height <= referenceHeight) return 1;
  return std::min(height / referenceHeight, std::max(maxScale, 1.0f));
}

std::optional<BottomEdgeFit::Fitted> BottomEdgeFit::fitted() const {
  Camera* camera = main_camera(runtime());
  if (!camera) return std::nullopt;
  Rect view = camera->visible_world_rect();
  float s = ScaleFor(view.max.y - view.min.y);
  float y = view.min.y + aboveBottom * s;
  if (belowTop > 0) y = std::min(y, view.max.y - belowTop * s);
  // View 0 to 8, aboveBottom 4, belowTop 6, lowest 3, s 1: y drops to 2, is lifted to 3, and s
  // becomes 5/6, so the scaled belowTop is exactly the 5 units left.
  if (lowest > 0 && belowTop > 0 && y < view.min.y + lowest * s) {
    y = view.min.y + lowest * s;
    s *= std::clamp((view.max.y - y) / (belowTop * s), kSmallest, 1.0f);
  }
  return Fitted{{base_scale_.x * s, base_scale_.y * s, base_scale_.z}, y};
}

void BottomEdgeFit::Fit() {
  const std::optional<Fitted> f = fitted();
  if (!f) return;
  if (!(object().local_scale() == f->scale)) object().set_local_scale(f->scale);
  Vec3 p = object().position();
  if (p.y != f->y) object().set_position({p.x, f->y, p.z});
}

bool BottomEdgeFit::quiet() const {
  const std::optional<Fitted> f = fitted();
  return !f || (object().local_scale() == f->scale && object().position().y == f->y);
}

}  // namespace tf
