/*
 * Hands a label to the renderer as one DrawText in window pixels. Drawing takes the rect's corners
 * through the object's world matrix to the window, and scales font size and outline from canvas
 * units by the same matrix, so both follow the object's scale. Empty or fully transparent labels
 * add nothing.
 */
#include "engine/ui/text.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/data/data_json.h"
#include "engine/render/draw_context.h"

namespace tf {

std::string FieldCodec<TextAlign>::read(const DataValue& value, TextAlign& out, LoadContext&) {
  const nlohmann::json& j = json_of(value);
  std::string s = j.is_string() ? j.get<std::string>() : "";
  if (s == "Left") out = TextAlign::Left;
  else if (s == "Center") out = TextAlign::Center;
  else if (s == "Right") out = TextAlign::Right;
  else return "expected \"Left\", \"Center\" or \"Right\"";
  return "";
}

DataValue FieldCodec<TextAlign>::write(const TextAlign& v) {
  return v == TextAlign::Left ? "Left" : v == TextAlign::Right ? "Right" : "Center";
}

// Both fields belong to Graphic, so they are set in the constructor body to give labels their own
// defaults.
Text::Text() {
  color_ = {0.2f, 0.2f, 0.2f, 1};
  raycast_target_ = false;
}

void Text::describe(ClassBuilder<Text>& c) {
  describe_graphic(c);
  c.field("text", &Text::text_)
      .field("fontSize", &Text::font_size_)
      .field("alignment", &Text::alignment_)
      .field("bold", &Text::bold_)
      .field("outline", &Text::outline_)
      .field("outlineColor", &Text::outline_color_);
}

void Text::draw(DrawContext& ctx) const {
  if (text_.empty() || !(color_.a > 0)) return;
  Rect r = local_rect();
  Mat4 m = object().world_matrix();
  const Vec3 local[4] = {{r.min.x, r.min.y, 0}, {r.max.x, r.min.y, 0}, {r.max.x, r.max.y, 0}, {r.min.x, r.max.y, 0}};
  Vec2 window[4];
  for (int i = 0; i < 4; ++i) window[i] = ctx.world_to_window(m.transform_point(local[i]));
  // The box stays upright in the window even for a turned label, so it can be larger than the rect
  // itself.
  Rect box = Rect::around(window, 4);
  // Window pixels per canvas unit, measured along the label's own up axis.
  float px_per_unit = m.transform_vector({0, 1, 0}).length() * ctx.pixels_per_unit();
  DrawText t;
  t.text = text_;
  t.box_min = box.min;
  t.box_size = box.size();
  t.font_px = font_size_ * px_per_unit;
  // Written as a negation so that NaN is dropped along with zero, which a y scale of 0 gives.
  if (!(t.font_px > 0)) return;
  t.color = color_;
  t.align = alignment_;
  t.valign = TextVAlign::Middle;
  t.bold = bold_;
  t.outline_px = outline_ > 0 ? outline_ * px_per_unit : 0;
  t.outline_color = outline_color_;
  ctx.add_text(std::move(t));
}

}  // namespace tf
