#include "game/games/pollinate/orchard_fit.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"

namespace tf {

void OrchardFit::describe(ClassBuilder<OrchardFit>& c) {
  c.field("designHeight", &OrchardFit::designHeight)
      .field("topMargin", &OrchardFit::topMargin)
      .field("maxScale", &OrchardFit::maxScale);
  c.check([](const OrchardFit& f) -> std::string {
    return f.designHeight > 0 && f.maxScale > 0 ? "" : "designHeight and maxScale must be above 0";
  });
}

void OrchardFit::Fit() {
  Camera* camera = main_camera(runtime());
  if (!camera) return;
  const Rect view = camera->visible_world_rect();
  const float room = view.size().y - topMargin;
  const float scale = std::clamp(room / designHeight, 0.1f, maxScale);
  const Vec3 here = object().position();
  object().set_position({view.center().x, view.min.y, here.z});
  const Vec3 s = object().local_scale();
  if (s.x != scale || s.y != scale) object().set_local_scale({scale, scale, s.z});
}

}  // namespace tf
