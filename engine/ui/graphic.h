// engine/ui/graphic.h — what images and text labels share: a colour, whether the element takes
// the pointer (raycast target), its canvas's draw order, and the rect it covers.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/rect.h"

namespace tf {

class Canvas;
template <class T>
class ClassBuilder;

class Graphic : public Component, public Drawable {
 public:
  /// The colour, multiplied with the picture (alpha included).
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  /// True when the element takes (and so blocks) the pointer for buttons: the topmost raycast
  /// target under a press is what the press is on.
  bool raycast_target() const { return raycast_target_; }
  void set_raycast_target(bool on) { raycast_target_ = on; }

  /// The canvas the element is drawn on, or nullptr. Valid until the end of the frame.
  Canvas* canvas() const;
  /// The canvas's sorting layer and order (0 without a canvas). Within one canvas, elements draw
  /// in scene order: children over parents, later siblings over earlier ones.
  int sorting_layer() const override;
  int sorting_order() const override;

  /// The rect covered, in the object's own space: its RectTransform's rect, or without one an
  /// empty rect at the origin.
  virtual Rect local_rect() const;
  /// The rect's corners in screen pixels (bottom-left origin), through the main camera as the
  /// object is placed now; nothing without a main camera.
  bool screen_corners(std::array<Vec2, 4>& out) const;
  /// True when a screen pixel (bottom-left origin) lies on the rect as drawn now (turned, scaled
  /// and mirrored rects included).
  bool contains_screen_point(Vec2 pixel) const;

 protected:
  /// Describes the shared data fields "color" and "raycastTarget" for a derived class.
  template <class T>
  static void describe_graphic(ClassBuilder<T>& c) {
    c.field("color", static_cast<Color T::*>(&Graphic::color_))
        .field("raycastTarget", static_cast<bool T::*>(&Graphic::raycast_target_));
  }

  Color color_;
  bool raycast_target_ = true;
};

}  // namespace tf
