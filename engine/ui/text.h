// engine/ui/text.h — a text label over its rect, drawn by the backend with the bundled font.
// Data fields: "text", "fontSize" (canvas units, 36), "color" (dark grey), "alignment" ("Left",
// "Center" (default) or "Right"; vertically always centred), "bold", "outline" (canvas units, 0:
// none), "outlineColor" (black), "raycastTarget" (false: labels let presses through to what is
// under them).
#pragma once

#include <string>

#include "engine/data/field_codec.h"
#include "engine/platform/draw_list.h"
#include "engine/ui/graphic.h"

namespace tf {

template <>
struct FieldCodec<TextAlign> {
  static constexpr const char* kType = "text alignment";
  static std::string read(const DataValue& j, TextAlign& out, LoadContext&);
  static DataValue write(const TextAlign& v);
};

class Text : public Graphic {
 public:
  static void describe(ClassBuilder<Text>& c);
  Text();

  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  /// Canvas units (the letters' height scales with the canvas).
  float font_size() const { return font_size_; }
  void set_font_size(float canvas_units) { font_size_ = canvas_units; }
  TextAlign alignment() const { return alignment_; }
  void set_alignment(TextAlign a) { alignment_ = a; }
  bool bold() const { return bold_; }
  void set_bold(bool on) { bold_ = on; }
  /// Outline width, canvas units (0: none), and its colour.
  float outline() const { return outline_; }
  void set_outline(float canvas_units) { outline_ = canvas_units; }
  Color outline_color() const { return outline_color_; }
  void set_outline_color(Color c) { outline_color_ = c; }

  /// A DrawText over the rect's box in window pixels, sizes converted from canvas units to pixels.
  void draw(DrawContext& ctx) const override;

 private:
  std::string text_;
  float font_size_ = 36;
  TextAlign alignment_ = TextAlign::Center;
  bool bold_ = false;
  float outline_ = 0;
  Color outline_color_{0, 0, 0, 1};
};

}  // namespace tf
