/*
 * Turns a Camera component and the Screen service into a plain CameraView, whose conversions then
 * need no runtime. view() takes that snapshot anew on each call, so code that converts many points
 * does better to hold one.
 */
#include "engine/render/camera.h"

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/screen.h"

namespace tf {

Vec3 CameraView::screen_to_world(Vec3 screen) const {
  float ppu = pixels_per_unit();
  // On an 800x600 screen with size 5, ppu is 600 / 10 = 60, so pixel x 460 lies (460 - 400) / 60 =
  // 1 unit right of the camera.
  return {position.x + (screen.x - screen_width * 0.5f) / ppu, position.y + (screen.y - screen_height * 0.5f) / ppu,
          position.z + screen.z};
}

Rect CameraView::visible_world_rect() const {
  float half_h = orthographic_size, half_w = orthographic_size * aspect();
  return {{position.x - half_w, position.y - half_h}, {position.x + half_w, position.y + half_h}};
}

void Camera::describe(ClassBuilder<Camera>& c) {
  c.field("orthographicSize", &Camera::orthographic_size_);
  c.field("background", &Camera::background_);
  c.check([](const Camera& cam) -> std::string {
    return cam.orthographic_size_ > 0 ? "" : "field orthographicSize: must be greater than 0";
  });
}

CameraView Camera::view() const {
  const Screen* screen = runtime().service<Screen>();
  CameraView v;
  v.position = object().position();
  // The setter takes any number, and pixels_per_unit() divides by this one, so zero, negative and
  // NaN sizes become a tiny positive one.
  v.orthographic_size = orthographic_size_ > 0 ? orthographic_size_ : 1e-6f;
  v.screen_width = screen ? screen->width() : Screen::kDefaultWidth;
  v.screen_height = screen ? screen->height() : Screen::kDefaultHeight;
  return v;
}

Camera* main_camera(Runtime& rt) {
  const auto index = rt.scene_index();
  for (const auto& c : index->all<Camera>())
    if (c.as->active_and_enabled()) return c.as;
  return nullptr;
}

}  // namespace tf
