/*
 * Binds the renderer's fields to their data names, resolves sprite paths through the runtime's
 * library, and combines the sprite with its object's world matrix for bounds and drawing.
 */
#include "engine/render/sprite_renderer.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_quad.h"

namespace tf {

void SpriteRenderer::describe(ClassBuilder<SpriteRenderer>& c) {
  c.field("sprite", &SpriteRenderer::sprite_);
  c.field("color", &SpriteRenderer::color_);
  c.field("visible", &SpriteRenderer::visible_);
  c.field("sortingLayer", &SpriteRenderer::sorting_layer_);
  c.field("sortingOrder", &SpriteRenderer::sorting_order_);
}

bool SpriteRenderer::set_sprite_by_path(std::string_view path) {
  const SpriteLibrary* lib = runtime().service<SpriteLibrary>();
  const Sprite* s = lib ? lib->find(path) : nullptr;
  if (!s) {
    // A null sprite has two causes, and only an existing library can explain the path, so lib is
    // tested again.
    std::string why = lib ? lib->problem(path) : "no sprite library";
    runtime().log().error(Runtime::path_of(object()) + ": SpriteRenderer: no sprite " + std::string(path) +
                          (why.empty() ? "" : " (" + why + ")"));
    return false;
  }
  sprite_ = SpriteRef{s};
  return true;
}

Rect SpriteRenderer::world_bounds() const {
  if (!sprite_) {
    // Both corners are the same point, giving a box of zero size.
    Vec2 p = object().position().xy();
    return {p, p};
  }
  return projected_bounds(sprite_->local_rect(), object().world_matrix());
}

void SpriteRenderer::draw(DrawContext& ctx) const {
  if (!visible_ || !sprite_) return;
  // The memo is mutable, so this const call can pass it on to be refilled.
  ctx.add_sprite(*sprite_.get(), object().world_matrix(), color_, 1, &quad_);
}

}  // namespace tf
