// engine/render/drawable.h — what any component implements to appear in the draw list (sprite
// renderers here; images and text labels in the UI module).
// The draw list builder asks every active, enabled Drawable for its layer and order, adds the
// depth of its object (world z from the main camera's plane), sorts, then calls draw() in that
// order. A Drawable must be a Component.
#pragma once

namespace tf {

class DrawContext;

class Drawable {
 public:
  virtual ~Drawable() = default;
  /// The sorting layer: higher layers draw over lower ones.
  virtual int sorting_layer() const = 0;
  /// The order within the layer: higher orders draw over lower ones.
  virtual int sorting_order() const = 0;
  /// Appends this drawable's quads and text to `ctx` (nothing when it is hidden).
  virtual void draw(DrawContext& ctx) const = 0;
};

}  // namespace tf
