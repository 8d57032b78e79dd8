/*
 * Sets the object's height from the camera's half height, then has CameraFit recompute if the
 * object carries one.
 */
#include "game/farm/camera_floor.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"
#include "game/shell/camera_fit.h"

namespace tf {

void CameraFloor::describe(ClassBuilder<CameraFloor>& c) {
  c.field("floor", &CameraFloor::floor).op("StandOnFloor", &CameraFloor::StandOnFloor);
}

void CameraFloor::StandOnFloor() {
  const Camera* camera = object().get_component<Camera>();
  if (!camera) return;
  Vec3 p = object().position();
  // Orthographic size is half the visible height: floor -2 and size 5 give y = 3, whose bottom
  // edge is 3 - 5 = -2.
  float y = floor + camera->orthographic_size();
  if (p.y == y) return;
  object().set_position({p.x, y, p.z});
  if (auto* fit = object().get_component<CameraFit>()) fit->ComputeResolution();
}

}  // namespace tf
