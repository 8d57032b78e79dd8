/*
 * Appends sprites, pictures and texts to the draw list in call order. Sprites and pictures become
 * quads first and pass through add_quad(), which drops those that cannot show; texts go in
 * unchecked.
 */
#include "engine/render/draw_context.h"

#include "engine/render/sprite_quad.h"

namespace tf {

void DrawContext::add_sprite(const Sprite& sprite, const Mat4& world, Color color, float fill) {
  if (auto q = sprite_quad(view_, sprite, world, color, fill)) add_quad(std::move(*q));
}

void DrawContext::add_picture(const std::string& picture, const Rect& local, const Mat4& world, Color color,
                              float fill) {
  if (auto q = picture_quad(view_, picture, local, world, color, fill)) add_quad(std::move(*q));
}

void DrawContext::add_quad(DrawQuad quad) {
  // The negated test also drops a NaN alpha.
  if (!(quad.color.a > 0)) return;
  // Tests the corners' bounding box, so a rotated quad may stay when only its box touches the
  // window.
  Rect box = Rect::around(quad.corners, 4);
  if (!box.overlaps({{0, 0}, {float(view_.screen_width), float(view_.screen_height)}})) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Quad;
  item.quad = std::move(quad);
  out_.items.push_back(std::move(item));
}

void DrawContext::add_text(DrawText text) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text = std::move(text);
  out_.items.push_back(std::move(item));
}

}  // namespace tf
