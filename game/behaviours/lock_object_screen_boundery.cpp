/*
 * Shrinks the camera's visible rectangle by half the sprite's size on each side and clamps the
 * object's position to what is left. The size is taken once, in start, and the rectangle again in
 * each late_update; quiet runs the same clamp to tell whether there is anything to correct.
 */
#include "game/behaviours/lock_object_screen_boundery.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace tf {

float clamp_or_centre(float value, float low, float high) {
  // Tested first, because crossed limits would otherwise throw the object to one side. A screen
  // from -5 to 5 and a half width of 6 give low = 1 and high = -1, so the result is 0.
  if (low > high) return 0.5f * (low + high);
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

void LockObjectScreenBoundery::describe(ClassBuilder<LockObjectScreenBoundery>& c) {
  c.field("_objectWidth", &LockObjectScreenBoundery::_objectWidth)
      .field("_objectHeight", &LockObjectScreenBoundery::_objectHeight);
}

bool LockObjectScreenBoundery::measure_screen() {
  Camera* camera = main_camera(runtime());
  if (!camera) return false;
  const Rect visible = camera->visible_world_rect();
  _screenMin = visible.min;
  _screenMax = visible.max;
  return true;
}

void LockObjectScreenBoundery::start() {
  measure_screen();
  if (const auto* sprite = object().get_component<SpriteRenderer>()) {
    const Rect bounds = sprite->world_bounds();
    // A later change of scale or sprite does not alter this margin.
    _objectWidth = 0.5f * bounds.size().x;
    _objectHeight = 0.5f * bounds.size().y;
  }
}

bool LockObjectScreenBoundery::quiet() const {
  Camera* camera = main_camera(runtime());
  if (!camera) return true;
  const Rect visible = camera->visible_world_rect();
  // A changed rectangle needs a late_update even if the object still fits, so that the stored
  // corners are brought up to date.
  if (!(visible.min == _screenMin) || !(visible.max == _screenMax)) return false;
  const Vec3 p = object().position();
  // A value within range comes back unchanged, so the exact comparison is not upset by rounding.
  return clamp_or_centre(p.x, _screenMin.x + _objectWidth, _screenMax.x - _objectWidth) == p.x &&
         clamp_or_centre(p.y, _screenMin.y + _objectHeight, _screenMax.y - _objectHeight) == p.y;
}

void LockObjectScreenBoundery::late_update() {
  // Measured every frame: the camera is refitted when the screen changes shape.
  if (!measure_screen()) return;
  Vec3 p = object().position();
  const Vec3 clamped{clamp_or_centre(p.x, _screenMin.x + _objectWidth, _screenMax.x - _objectWidth),
                     clamp_or_centre(p.y, _screenMin.y + _objectHeight, _screenMax.y - _objectHeight), p.z};
  if (!(clamped == p)) object().set_position(clamped);
}

}  // namespace tf
