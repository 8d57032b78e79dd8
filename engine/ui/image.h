// engine/ui/image.h — a picture (or a flat colour) stretched over its rect, optionally cut from
// the left by a fill amount: buttons, panels, tiles, progress bars.
// Data fields: "sprite" (path or null: a flat colour), "color", "fillAmount" (0..1, clamped),
// "fillHorizontal" (false: the fill amount is kept but nothing is cut), "raycastTarget" (true),
// "preserveAspect" (false: the picture fills the rect; true: it fits inside, centred, keeping its
// own shape). The image's enabled flag is the component's: a disabled image is not drawn and
// takes no pointer.
#pragma once

#include <string>
#include <string_view>

#include "engine/data/field_codec.h"
#include "engine/render/sprite_ref.h"
#include "engine/ui/graphic.h"

namespace tf {

/// A number kept within 0..1: larger values read as 1, smaller ones and NaN as 0; values in range
/// are kept exactly as given.
struct UnitFraction {
  float value = 1;
  static float clamp(float v) { return v >= 0 ? (v <= 1 ? v : 1.f) : 0.f; }
};

template <>
struct FieldCodec<UnitFraction> {
  static constexpr const char* kType = "number 0..1";
  static std::string read(const DataValue& j, UnitFraction& out, LoadContext&);
  static DataValue write(const UnitFraction& v);
};

class Image : public Graphic {
 public:
  static void describe(ClassBuilder<Image>& c);

  /// The picture, or nullptr for a flat colour. Valid for the sprite library's life.
  const Sprite* sprite() const { return sprite_.get(); }
  void set_sprite(const Sprite* sprite) { sprite_ = SpriteRef{sprite}; }
  /// Shows the sprite at a resource path ("UI/star") from the runtime's sprite library. When there
  /// is none, logs an error, keeps the current sprite and returns false.
  bool set_sprite_by_path(std::string_view path);

  /// 0..1; reads back exactly what was set when it was in range.
  float fill_amount() const { return fill_.value; }
  /// Sets the fill amount, clamped to 0..1 (NaN reads as 0).
  void set_fill_amount(float amount) { fill_.value = UnitFraction::clamp(amount); }
  /// True: the picture is cut from the left to the fill amount; false: it is drawn whole.
  bool fill_horizontal() const { return fill_horizontal_; }
  void set_fill_horizontal(bool on) { fill_horizontal_ = on; }
  bool preserve_aspect() const { return preserve_aspect_; }
  void set_preserve_aspect(bool on) { preserve_aspect_ = on; }

  /// A second colour multiplied in when drawn, owned by a button's colour transition; white
  /// unless one is set. color() stays what scripts and data set.
  Color tint() const { return tint_; }
  void set_tint(Color c) { tint_ = c; }

  /// The rect the picture covers: the RectTransform's (fitted to the picture's shape with
  /// preserveAspect), or without one the picture's own size in pixels, centred, as local units.
  Rect local_rect() const override;
  /// The picture's quad over local_rect(), through the render model's quad helper.
  void draw(DrawContext& ctx) const override;

 private:
  SpriteRef sprite_;
  UnitFraction fill_;
  bool fill_horizontal_ = false;
  bool preserve_aspect_ = false;
  Color tint_;
};

}  // namespace tf
