/*
 * Fills a draw list in place, writing over the items it already holds. Each add writes the slot at
 * used_ and counts it with kept(); a picture that turns out not to show leaves its slot uncounted,
 * and the next add takes it. The destructor cuts the list to the counted items, so the list is
 * ready to read only once the context is gone.
 */
#include "engine/render/draw_context.h"

#include "engine/render/sprite_quad.h"

namespace tf {

DrawContext::~DrawContext() { out_.items.resize(used_); }

DrawItem& DrawContext::next_item(DrawItem::Kind kind) {
  if (used_ == out_.items.size()) out_.items.emplace_back();
  DrawItem& item = out_.items[used_];
  if (item.kind != kind) {
    if (item.kind == DrawItem::Kind::Quad) item.quad = DrawQuad{};
    else item.text = DrawText{};
    item.kind = kind;
  }
  return item;
}

bool DrawContext::shows(const DrawQuad& quad) const {
  // Negated so that a NaN alpha counts as transparent too.
  if (!(quad.color.a > 0)) return false;
  Rect box = Rect::around(quad.corners, 4);
  return box.overlaps({{0, 0}, {float(view_.screen_width), float(view_.screen_height)}});
}

void DrawContext::add_sprite(const Sprite& sprite, const Mat4& world, Color color, float fill, QuadMemo* memo) {
  add_picture(sprite.picture, sprite.local_rect(), world, color, fill, memo);
}

void DrawContext::add_picture(const std::string& picture, const Rect& local, const Mat4& world, Color color,
                              float fill, QuadMemo* memo) {
  DrawQuad& q = next_item(DrawItem::Kind::Quad).quad;
  const bool placed = memo ? place_picture_quad(view_, local, world, color, fill, q, *memo)
                           : place_picture_quad(view_, local, world, color, fill, q);
  if (!placed || !shows(q)) return;
  // Assigned only now, so a picture that is left out costs no string copy.
  q.picture = picture;
  kept();
}

void DrawContext::add_quad(DrawQuad quad) {
  if (!shows(quad)) return;
  next_item(DrawItem::Kind::Quad).quad = std::move(quad);
  kept();
}

void DrawContext::add_text(DrawText text) {
  next_item(DrawItem::Kind::Text).text = std::move(text);
  kept();
}

}  // namespace tf
