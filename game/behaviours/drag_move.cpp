/*
 * Carries the depth and the grab offset from the press to the drags: on_pointer_down stores them
 * and on_pointer_drag only reads them, so a press has to come first.
 */
#include "game/behaviours/drag_move.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"

namespace tf {

void DragMove::describe(ClassBuilder<DragMove>& c) {
  c.field("isMoving", &DragMove::isMoving);
  c.op("VegIsMoving", &DragMove::VegIsMoving);
}

void DragMove::on_pointer_down(const PointerEvent& e) {
  Camera* camera = main_camera(runtime());
  if (!camera) return;
  screenPoint = camera->world_to_screen(object().position());
  // An object at x = 5 grabbed at world x = 4 gives offset 1; a finger at 7 then puts it at 8.
  offset = object().position() - camera->screen_to_world({e.screen.x, e.screen.y, screenPoint.z});
}

void DragMove::on_pointer_drag(const PointerEvent& e) {
  Camera* camera = main_camera(runtime());
  if (!camera) return;
  object().set_position(camera->screen_to_world({e.screen.x, e.screen.y, screenPoint.z}) + offset);
}

}  // namespace tf
