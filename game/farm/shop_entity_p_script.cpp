/*
 * Fills a shop entry from its record and keeps its colours in step with its button. SetupEntity
 * sets the picture first and then fits its rectangle; afterwards late_update compares the button's
 * state with greyed_ and recolours only on a change.
 */
#include "game/farm/shop_entity_p_script.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/farm/shop_entity.h"

namespace tf {

void ShopEntityPScript::describe(ClassBuilder<ShopEntityPScript>& c) {
  c.field("ShopImage", &ShopEntityPScript::ShopImage)
      .field("PriceText", &ShopEntityPScript::PriceText)
      .field("Price", &ShopEntityPScript::Price);
  c.required("ShopImage", &ShopEntityPScript::ShopImage).required("PriceText", &ShopEntityPScript::PriceText);
}

void ShopEntityPScript::SetupEntity(const ShopEntity& shopEntity) {
  if (Image* image = ShopImage.get()) image->set_sprite(shopEntity.ShopImage.get());
  if (Text* label = PriceText.get()) label->set_text(std::to_string(shopEntity.Price));
  Price = shopEntity.Price;
  object().set_name(shopEntity.Name);
  // Comes after set_sprite, because the proportions are read from the sprite the image now holds.
  stand_picture_on_bottom();
}

void ShopEntityPScript::stand_picture_on_bottom() {
  Image* image = ShopImage.get();
  const Sprite* sprite = image ? image->sprite() : nullptr;
  auto* rect = image ? image->object().get_component<RectTransform>() : nullptr;
  auto area = rect ? rect->parent_rect() : std::nullopt;
  if (!sprite || !area || sprite->height <= 0 || area->size().y <= 0) return;
  // Only the vertical extent changes; the designer's horizontal anchors stay.
  float width = (rect->anchor_max().x - rect->anchor_min().x) * area->size().x + rect->size_delta().x;
  // An 800 by 200 sprite at width 400 needs height 100; in an area 200 high that is a share of
  // 0.5. A square sprite would need 400, a share of 2, which is capped at 1.
  float height_needed = width * sprite->height / sprite->width;
  float share = std::min(1.f, height_needed / area->size().y);
  rect->set_anchor_min({rect->anchor_min().x, 0});
  rect->set_anchor_max({rect->anchor_max().x, share});
  // With no extra height, the anchors alone decide the vertical extent.
  rect->set_size_delta({rect->size_delta().x, 0});
  rect->set_pivot({rect->pivot().x, 0});
  rect->set_anchored_position({rect->anchored_position().x, 0});
}

bool ShopEntityPScript::quiet() const {
  const Button* button = object().get_component<Button>();
  // An entry without a button counts as not greyed.
  return (button && !button->interactable()) == greyed_;
}

void ShopEntityPScript::late_update() {
  const Button* button = object().get_component<Button>();
  bool greyed = button && !button->interactable();
  if (greyed != greyed_) show_greyed(greyed);
}

void ShopEntityPScript::show_greyed(bool greyed) {
  // Colours are taken once, before the first recolouring. Reading them again from a greyed entry
  // would multiply the alpha twice, 0.35 * 0.35 = 0.1225. Graphics on the root itself are left
  // out.
  if (looks_.empty())
    for (Graphic* g : object().get_components_in_children<Graphic>(true))
      if (&g->object() != &object()) looks_.push_back({g->ref<Graphic>(), g->color()});
  for (const Look& look : looks_)
    if (Graphic* g = look.graphic.get()) {
      Color c = look.color;
      if (greyed) c.a *= kGreyedAlpha;
      g->set_color(c);
    }
  greyed_ = greyed;
}

}  // namespace tf
