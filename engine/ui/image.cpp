/*
 * Turns an image's data fields, sprite and rect into one quad for the renderer. The fill amount is
 * clamped as it is read, so drawing can use it as it stands. Drawing asks local_rect for the area
 * afresh each time, so a changed sprite or RectTransform shows at the next draw with no cached
 * size to refresh.
 */
#include "engine/ui/image.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/data_json.h"
#include "engine/data/json_read.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/rect_transform.h"

namespace tf {

std::string FieldCodec<UnitFraction>::read(const DataValue& value, UnitFraction& out, LoadContext&) {
  const nlohmann::json& j = json_of(value);
  float v = 0;
  if (auto err = json_read::read_float(j, v); !err.empty()) return err;
  // Numbers out of range are clamped, not refused: 1.5 is stored as 1. After a read error the old
  // value stays.
  out.value = UnitFraction::clamp(v);
  return "";
}

DataValue FieldCodec<UnitFraction>::write(const UnitFraction& v) { return v.value; }

void Image::describe(ClassBuilder<Image>& c) {
  describe_graphic(c);
  c.field("sprite", &Image::sprite_)
      .field("fillAmount", &Image::fill_)
      .field("fillHorizontal", &Image::fill_horizontal_)
      .field("preserveAspect", &Image::preserve_aspect_);
}

bool Image::set_sprite_by_path(std::string_view path) {
  const SpriteLibrary* lib = runtime().service<SpriteLibrary>();
  const Sprite* s = lib ? lib->find(path) : nullptr;
  if (!s) {
    std::string why = lib ? lib->problem(path) : "no sprite library";
    runtime().log().error(Runtime::path_of(object()) + ": Image: no sprite " + std::string(path) +
                          (why.empty() ? "" : " (" + why + ")"));
    return false;
  }
  sprite_ = SpriteRef{s};
  return true;
}

Rect Image::local_rect() const {
  const auto* rt = object().get_component<RectTransform>();
  const Sprite* s = sprite_.get();
  if (!rt) {
    if (!s) return {};
    return {{-s->width * 0.5f, -s->height * 0.5f}, {s->width * 0.5f, s->height * 0.5f}};
  }
  Rect r = rt->rect();
  if (!preserve_aspect_ || !s || !(s->width > 0) || !(s->height > 0)) return r;
  Vec2 size = r.size();
  if (!(size.x > 0) || !(size.y > 0)) return r;
  float aspect = s->width / s->height;
  // A 200x100 rect has a ratio of 2. A square sprite has aspect 1, so the height limits it to
  // 100x100; a 300x100 sprite has aspect 3, so the width limits it to about 200x67.
  Vec2 fit = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
  Vec2 c = r.center();
  return {{c.x - fit.x * 0.5f, c.y - fit.y * 0.5f}, {c.x + fit.x * 0.5f, c.y + fit.y * 0.5f}};
}

void Image::draw(DrawContext& ctx) const {
  Rect r = local_rect();
  // Only a size of exactly zero is skipped; a negative width or height still goes on to be drawn.
  if (!(r.size().x != 0) || !(r.size().y != 0)) return;
  const Sprite* s = sprite_.get();
  static const std::string kFlatColour;  // both sides lvalues: no path is copied for the call
  ctx.add_picture(s ? s->picture : kFlatColour, r, object().world_matrix(), color_ * tint_,
                  fill_horizontal_ ? fill_.value : 1.f);
}

}  // namespace tf
