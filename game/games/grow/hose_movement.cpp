/*
 * Turns a drag into a place for the hose: the finger's x is clamped in pixels, then projected into
 * the world through the main camera. The local position saved at creation is what the reset puts
 * back.
 */
#include "game/games/grow/hose_movement.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"

namespace tf {

void HoseMovement::describe(ClassBuilder<HoseMovement>& c) {
  c.field("_mousePosX", &HoseMovement::_mousePosX)
      .field("defaultPosition", &HoseMovement::defaultPosition)
      .op("ResetToDefaultPosition", &HoseMovement::ResetToDefaultPosition);
}

void HoseMovement::awake() {
  defaultPosition = object().local_position();
  object().set_active(false);
}

void HoseMovement::ResetToDefaultPosition() { object().set_local_position(defaultPosition); }

float HoseMovement::ClampedX(float touch_x, float width) {
  // std::clamp needs a low bound no higher than its high one. At width 50 the bounds would be 30
  // and 20, so the middle, 25, is returned instead.
  if (width < 2 * kEdgeMargin) return width / 2;  // no room between the margins
  return std::clamp(touch_x, kEdgeMargin, width - kEdgeMargin);
}

void HoseMovement::on_pointer_drag(const PointerEvent& e) {
  _mousePosX = e.screen.x;
  Camera* camera = main_camera(runtime());
  if (!camera) return;
  float x = ClampedX(_mousePosX, static_cast<float>(camera->view().screen_width));
  object().set_position(camera->screen_to_world({x, 0, kDepth}));
}

}  // namespace tf
