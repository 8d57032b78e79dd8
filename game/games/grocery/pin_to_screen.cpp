/*
 * Turns a fraction of the camera's visible rectangle into a world position and moves the object
 * there if it is elsewhere.
 */
#include "game/games/grocery/pin_to_screen.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"

namespace tf {

void PinToScreen::describe(ClassBuilder<PinToScreen>& c) {
  c.field("anchor", &PinToScreen::anchor).field("offset", &PinToScreen::offset).op("Pin", &PinToScreen::Pin);
}

std::optional<Vec3> PinToScreen::wanted() const {
  Camera* camera = main_camera(runtime());
  if (!camera) return std::nullopt;
  const Rect r = camera->visible_world_rect();
  const Vec3 p = object().position();
  // A view from x = -4 to 4 with anchor.x 0.5 and offset.x 1 gives -4 + 8 * 0.5 + 1 = 1.
  return Vec3{r.min.x + r.size().x * anchor.x + offset.x, r.min.y + r.size().y * anchor.y + offset.y, p.z};
}

void PinToScreen::Pin() {
  const std::optional<Vec3> want = wanted();
  if (want && !(*want == object().position())) object().set_position(*want);
}

}  // namespace tf
