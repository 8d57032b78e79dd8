#include "game/games/grocery/pin_to_screen.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"

namespace tf {

void PinToScreen::describe(ClassBuilder<PinToScreen>& c) {
  c.field("anchor", &PinToScreen::anchor).field("offset", &PinToScreen::offset).op("Pin", &PinToScreen::Pin);
}

void PinToScreen::Pin() {
  Camera* camera = main_camera(runtime());
  if (!camera) return;
  const Rect r = camera->visible_world_rect();
  const Vec3 p = object().position();
  const Vec3 want{r.min.x + r.size().x * anchor.x + offset.x, r.min.y + r.size().y * anchor.y + offset.y, p.z};
  if (!(want == p)) object().set_position(want);
}

}  // namespace tf
