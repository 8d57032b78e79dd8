/*
 * Eases an object towards a remembered point: update refreshes the point from the pointer, and
 * Move takes one step.
 */
#include "game/behaviours/click_to_move.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace tf {

void ClickToMove::describe(ClassBuilder<ClickToMove>& c) {
  c.field("mousePos2D", &ClickToMove::mousePos2D).field("moveToPos", &ClickToMove::moveToPos);
}

// With its own position as the first target, the object keeps its x and y until a touch.
void ClickToMove::start() { mousePos2D = object().position().xy(); }

void ClickToMove::update() {
  const Input* input = runtime().service<Input>();
  Camera* camera = main_camera(runtime());
  if (input && camera && input->pointer_held()) {
    const Vec2 at = input->pointer_position();
    mousePos2D = camera->screen_to_world({at.x, at.y, 0}).xy();
  }
  Move(mousePos2D);
}

Vec3 ClickToMove::step_towards(Vec3 target) const {
  // The cap prevents overshoot: a 0.1 s frame covers 0.16 of the way, while 1 s would give 1.6 and
  // is cut to 1.
  const float t = std::min(1.0f, runtime().delta_time() * kGlideRate);
  return lerp(object().position(), target, t);
}

void ClickToMove::Move(Vec2 target) {
  moveToPos = {target.x, target.y, 0};
  object().set_position(step_towards(moveToPos));
}

}  // namespace tf
