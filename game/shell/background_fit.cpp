/*
 * Picks one scale for both axes, the larger of the two ratios between the view and the sprite's
 * own size. Without a sprite, a camera or a picture size above 0 the object keeps its scale.
 */
#include "game/shell/background_fit.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace tf {

void BackgroundFit::Fit() {
  const SpriteRenderer* renderer = object().get_component<SpriteRenderer>();
  const Sprite* sprite = renderer ? renderer->sprite() : nullptr;
  const Camera* camera = main_camera(runtime());
  if (!sprite || !camera) return;
  Vec2 picture = sprite->world_size();
  if (picture.x <= 0 || picture.y <= 0) return;
  Rect view = camera->visible_world_rect();
  // Measured from the object's place, so a background off the camera's centre still covers it.
  Vec3 at = object().position();
  float half_w = std::max(at.x - view.min.x, view.max.x - at.x);
  float half_h = std::max(at.y - view.min.y, view.max.y - at.y);
  // A 4 by 2 picture centred on an 8 by 6 view needs 2 across and 3 up, so 3 is used and the sides
  // are cropped.
  float scale = std::max(2 * half_w / picture.x, 2 * half_h / picture.y);
  Vec3 s = object().local_scale();
  object().set_local_scale({scale, scale, s.z});
}

}  // namespace tf
