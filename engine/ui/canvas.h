// engine/ui/canvas.h — the root of a user interface: a plane in the camera's world that covers
// exactly what the main camera shows, measured in canvas units.
//
// Canvas units: with a screen of w x h pixels and a reference resolution of refW x refH, the scale
// factor (screen pixels per canvas unit) is (w/refW)^(1-match) × (h/refH)^match, so match 0 keeps
// the reference width, 1 the reference height, and values between interpolate logarithmically.
// With a minimum width m > 0, s is at most w/m, so the canvas is never narrower than m canvas
// units: on a screen much taller than the reference (a window turned upright) what was laid out
// side by side still fits across, only smaller. The canvas then measures w/s x h/s canvas units,
// centred on its object.
//
// Placement: the canvas puts its object at the main camera's position, `planeDistance` world
// units in front of it (+z), unrotated, scaled so that one canvas unit is s / (camera pixels per
// world unit) world units; it does so, and lays out every rect under it, when it is enabled and when
// the screen size changes. After a scene load, and once in every frame after the late updates and
// before the picture is built (the ui module's one layout pass; engine/ui/ui_layout.h), it does so
// and lays out what changed under it since it was last laid out: nothing when nothing did. A canvas
// may sit under any object (one that survives scene loads, for instance); it follows whichever
// camera is the main one. Without a main camera it stays where it is.
// Data fields: "referenceWidth", "referenceHeight" (1920 x 1080), "match" (0..1, 0.5),
// "minimumWidth" (canvas units, 0 = none),
// "planeDistance" (0.01), "sortingLayer", "sortingOrder" (the draw order of all its graphics).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"
#include "engine/render/screen.h"

namespace tf {

class Camera;
template <class T>
class ClassBuilder;

class Canvas : public Component, public ScreenSizeListener {
 public:
  static void describe(ClassBuilder<Canvas>& c);

  /// The reference resolution, canvas units (> 0 each).
  Vec2 reference_resolution() const { return {reference_width_, reference_height_}; }
  void set_reference_resolution(Vec2 size);
  /// 0 = keep the reference width, 1 = keep the reference height; clamped to 0..1.
  float match() const { return match_; }
  void set_match(float match);
  /// World units in front of the main camera at which the canvas lies.
  float plane_distance() const { return plane_distance_; }
  void set_plane_distance(float world_units) {
    if (plane_distance_ == world_units) return;
    plane_distance_ = world_units;
    note_change();
  }
  int sorting_layer() const { return sorting_layer_; }
  int sorting_order() const { return sorting_order_; }
  void set_sorting_layer(int layer) { sorting_layer_ = layer; }
  void set_sorting_order(int order) { sorting_order_ = order; }

  /// Screen pixels per canvas unit on the current screen (the Screen service).
  float scale_factor() const;
  /// The canvas's size on the current screen, canvas units.
  Vec2 size() const;
  /// The canvas's rect in its object's local space (canvas units), centred on the origin.
  Rect rect() const;

  /// Places the canvas in front of the main camera (see above).
  void place();
  /// place(), then lays out every RectTransform and layout group under the canvas.
  void layout();
  /// The layout pass's part: places the canvas in front of `main_camera` (the main camera, found
  /// by the caller; nullptr: none), then lays out what changed under it since its last layout
  /// (lay_out_changes), or everything when its rect or an ancestor changed, or it was never laid
  /// out. Returns the number of rects placed.
  size_t lay_out_changes(const Camera* main_camera);

  void on_screen_size_changed(int width, int height) override { layout(); }

 protected:
  void on_enable() override { layout(); }

 private:
  void place(const Camera* cam);
  // Laid out whole or in part; what it was laid out against.
  void laid_out(Rect rect);

  float reference_width_ = 1920, reference_height_ = 1080;
  float match_ = 0.5f;
  float minimum_width_ = 0;
  float plane_distance_ = 0.01f;
  int sorting_layer_ = 0, sorting_order_ = 0;
  uint64_t laid_out_at_ = 0;  // the change stamp just after the last layout; 0: never laid out
  Rect laid_out_rect_{};
};

/// The canvas `object` belongs to: the nearest Canvas on it or an ancestor, or nullptr.
Canvas* canvas_of(const Object& object);

}  // namespace tf
