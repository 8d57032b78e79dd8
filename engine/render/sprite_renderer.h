// engine/render/sprite_renderer.h — draws one sprite at its object's transform.
// Data fields: "sprite" (path or null), "color" (multiplies the picture, alpha included),
// "visible", "sortingLayer", "sortingOrder". A hidden renderer draws nothing but keeps its bounds
// (scripts and hit tests still measure it); a disabled one is not drawn either.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/rect.h"
#include "engine/render/sprite_quad.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;

class SpriteRenderer : public Component, public Drawable {
 public:
  static void describe(ClassBuilder<SpriteRenderer>& c);

  /// The sprite shown, or nullptr. Valid for the sprite library's life.
  const Sprite* sprite() const { return sprite_.get(); }
  void set_sprite(const Sprite* sprite) { sprite_ = SpriteRef{sprite}; }
  /// Shows the sprite at a resource path ("UI/star") from the runtime's sprite library. When there
  /// is none, logs an error, keeps the current sprite and returns false.
  bool set_sprite_by_path(std::string_view path);

  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  bool visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }
  void set_sorting_layer(int layer) { sorting_layer_ = layer; }
  void set_sorting_order(int order) { sorting_order_ = order; }

  /// The axis-aligned world box (world units) of the sprite's quad as placed now, projected along
  /// z; a point box at the object's position without a sprite. Hidden renderers keep theirs.
  Rect world_bounds() const;

  int sorting_layer() const override { return sorting_layer_; }
  int sorting_order() const override { return sorting_order_; }
  void draw(DrawContext& ctx) const override;

 private:
  SpriteRef sprite_;
  Color color_;
  bool visible_ = true;
  int sorting_layer_ = 0;
  int sorting_order_ = 0;
  mutable QuadMemo quad_;  // the last frame's quad, while nothing it was made from changes
};

}  // namespace tf
