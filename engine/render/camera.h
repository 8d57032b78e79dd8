// engine/render/camera.h — the orthographic camera and its conversions between world units and
// screen pixels.
// The camera sits at its object's world position and looks along +z: an object with a smaller z is
// nearer to it. Its rotation and scale are ignored. It shows `orthographic_size` world units above
// and below its centre; the width follows the screen's aspect (width / height).
// Screen space: pixels from the screen's BOTTOM-LEFT corner, y up, with z the depth (world units
// from the camera plane, larger = farther). Window space (the draw list's): pixels from the
// TOP-LEFT, y down.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace tf {

template <class T>
class ClassBuilder;
class Runtime;

/// A camera at one moment on one screen: the plain numbers the conversions need.
struct CameraView {
  Vec3 position;
  /// Half the visible height, world units.
  float orthographic_size = 5;
  /// Screen size in pixels (at least 1 each).
  int screen_width = 1, screen_height = 1;

  /// Width over height of the screen.
  float aspect() const { return float(screen_width) / float(screen_height); }
  /// Screen pixels per world unit (the same along x and y).
  float pixels_per_unit() const { return float(screen_height) / (2 * orthographic_size); }
  /// Screen pixels (bottom-left origin, y up, z = depth) of a world point.
  Vec3 world_to_screen(Vec3 world) const {
    float ppu = pixels_per_unit();
    return {(world.x - position.x) * ppu + screen_width * 0.5f, (world.y - position.y) * ppu + screen_height * 0.5f,
            world.z - position.z};
  }
  /// The world point at a screen pixel (bottom-left origin) and depth `screen.z`.
  Vec3 screen_to_world(Vec3 screen) const;
  /// Window pixels (top-left origin, y down) of a world point.
  Vec2 world_to_window(Vec3 world) const {
    Vec3 s = world_to_screen(world);
    return {s.x, float(screen_height) - s.y};
  }
  /// The world rectangle the screen shows.
  Rect visible_world_rect() const;
};

class Camera : public Component {
 public:
  static void describe(ClassBuilder<Camera>& c);

  /// Half the visible height, world units (> 0).
  float orthographic_size() const { return orthographic_size_; }
  void set_orthographic_size(float world_units) { orthographic_size_ = world_units; }
  /// The colour behind everything, the draw list's clear colour when this is the main camera.
  Color background() const { return background_; }
  void set_background(Color c) { background_ = c; }

  /// Screen width over height, from the runtime's Screen service.
  float aspect() const { return view().aspect(); }
  /// Screen pixels (bottom-left origin, y up, z = depth) of a world point, on the current screen.
  Vec3 world_to_screen(Vec3 world) const { return view().world_to_screen(world); }
  /// The world point at a screen pixel (bottom-left origin) and depth `screen.z` world units.
  Vec3 screen_to_world(Vec3 screen) const { return view().screen_to_world(screen); }
  /// The world rectangle the current screen shows.
  Rect visible_world_rect() const { return view().visible_world_rect(); }
  /// This camera now, on the runtime's screen (the Screen service; its default size without one).
  CameraView view() const;

 private:
  float orthographic_size_ = 5;
  Color background_{0.55f, 0.8f, 0.95f, 1};
};

/// The first active, enabled Camera in scene order, or nullptr. Valid until the end of the frame.
Camera* main_camera(Runtime& rt);

}  // namespace tf
