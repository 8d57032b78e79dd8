/*
 * Turns a catalogue record and a state into what one shop entry shows. SetupEntity fills in the
 * content at once, while SetState changes only the button and leaves the marks and the greying to
 * the late update. That update runs show_state when state_ and shown_ differ, and quiet makes the
 * same comparison. Greying works from colours kept in looks_, which a new setup discards.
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
      .field("PriceStars", &ShopEntityPScript::PriceStars)
      .field("PriceStarSprite", &ShopEntityPScript::PriceStarSprite)
      .field("PriceBadge", &ShopEntityPScript::PriceBadge)
      .field("OwnedMark", &ShopEntityPScript::OwnedMark)
      .field("ShownMark", &ShopEntityPScript::ShownMark)
      .field("Price", &ShopEntityPScript::Price);
  c.required("ShopImage", &ShopEntityPScript::ShopImage).required("PriceText", &ShopEntityPScript::PriceText);
  // A star sprite without PriceStars passes, since make_price_stars then makes nothing.
  c.check([](const ShopEntityPScript& e) -> std::string {
    return e.PriceStars && !e.PriceStarSprite ? "field PriceStarSprite: is required with PriceStars" : "";
  });
}

void ShopEntityPScript::SetupEntity(const ShopEntity& shopEntity) {
  if (Image* image = ShopImage.get()) image->set_sprite(shopEntity.ShopImage.get());
  if (Text* label = PriceText.get()) label->set_text(std::to_string(shopEntity.Price));
  Price = shopEntity.Price;
  object().set_name(shopEntity.Name);
  stand_picture_on_bottom();
  // New parts of the look are taken in afresh at the next greying.
  if (greyed_) show_greyed(false);
  // Cleared only after the colours are restored: otherwise the next greying would record already
  // faded colours as the entry's own.
  looks_.clear();
  // A price of 10 makes ten stars; 11 makes none and leaves only the digits.
  make_price_stars(Price >= 0 && Price <= kMostPriceStars ? Price : 0);
}

void ShopEntityPScript::make_price_stars(int count) {
  // The old stars go before the checks below, so a refill never adds to an earlier row, even when
  // no new stars can be made.
  for (const ObjectRef& star : stars_)
    if (Object* o = star.get()) {
      o->set_active(false);
      o->destroy();
    }
  stars_.clear();
  Object* holder = PriceStars.get();
  if (!holder || !PriceStarSprite) return;
  for (int i = 0; i < count; ++i) {
    Object* star = runtime().create_object("PriceStar" + std::to_string(i + 1));
    star->add_component<RectTransform>();
    auto* image = star->add_component<Image>();
    image->set_sprite(PriceStarSprite.get());
    image->set_preserve_aspect(true);
    image->set_raycast_target(false);
    runtime().attach(*star, holder);
    runtime().awaken(*star);
    stars_.push_back(star->ref());
  }
}

void ShopEntityPScript::SetState(EntryState state) {
  // Recorded before the button is looked up, so an entry without a Button still gets its marks and
  // greying.
  state_ = state;
  auto* button = object().get_component<Button>();
  if (!button) return;
  button->set_interactable(state == EntryState::ForSale || state == EntryState::Owned);
  // What the farm shows cannot be tapped, yet it is drawn in full colour, not greyed. Set here,
  // before the button's late update tints its picture in this frame.
  if (!button_colors_) button_colors_ = button->transition();
  // Each call starts from the button's own colours, so the disabled colour replaced for Shown
  // comes back when the entry later turns TooDear.
  ButtonColors colors = *button_colors_;
  if (state == EntryState::Shown) colors.disabled = colors.normal;
  button->set_transition(colors);
}

void ShopEntityPScript::stand_picture_on_bottom() {
  Image* image = ShopImage.get();
  const Sprite* sprite = image ? image->sprite() : nullptr;
  auto* rect = image ? image->object().get_component<RectTransform>() : nullptr;
  auto area = rect ? rect->parent_rect() : std::nullopt;
  if (!sprite || !area || sprite->height <= 0 || area->size().y <= 0) return;
  // Only the vertical extent changes; the designer's horizontal anchors stay.
  float width = (rect->anchor_max().x - rect->anchor_min().x) * area->size().x + rect->size_delta().x;
  // In an area 220 wide and 200 high, anchors 0 to 1 with a size delta of -20 give a width of 200.
  // A 400 by 100 sprite then needs a height of 50, a share of 0.25; a 100 by 300 one needs 600 and
  // is capped at 1.
  float height_needed = width * sprite->height / sprite->width;
  float share = std::min(1.f, height_needed / area->size().y);
  rect->set_anchor_min({rect->anchor_min().x, 0});
  rect->set_anchor_max({rect->anchor_max().x, share});
  // With the anchors at 0 and share, a zero vertical delta makes the height exactly that share of
  // the area.
  rect->set_size_delta({rect->size_delta().x, 0});
  rect->set_pivot({rect->pivot().x, 0});
  rect->set_anchored_position({rect->anchored_position().x, 0});
}

// An empty shown_ equals no state, so a new entry is not quiet until its first late update, even
// if it stays ForSale.
bool ShopEntityPScript::quiet() const { return shown_ == state_; }

void ShopEntityPScript::late_update() {
  if (shown_ != state_) show_state();
}

void ShopEntityPScript::show_state() {
  const bool priced = state_ == EntryState::ForSale || state_ == EntryState::TooDear;
  if (PriceBadge) PriceBadge.set_active(priced);
  else if (Text* label = PriceText.get()) label->object().set_active(priced);
  OwnedMark.set_active(state_ == EntryState::Owned || state_ == EntryState::Shown);
  ShownMark.set_active(state_ == EntryState::Shown);
  // Colours are touched only when the greying changes; going from Owned to Shown leaves them
  // alone.
  if ((state_ == EntryState::TooDear) != greyed_) show_greyed(state_ == EntryState::TooDear);
  shown_ = state_;
}

void ShopEntityPScript::show_greyed(bool greyed) {
  // Colours are collected only while the list is empty, and the entry must not be greyed then. The
  // root's own graphic is left out.
  if (looks_.empty())
    for (Graphic* g : object().get_components_in_children<Graphic>(true))
      if (&g->object() != &object()) looks_.push_back({g->ref<Graphic>(), g->color()});
  for (const Look& look : looks_)
    if (Graphic* g = look.graphic.get()) {
      Color c = look.color;
      // Worked out from the kept colour, so repeated greying does not add up: an alpha of 0.8
      // becomes 0.28 each time.
      if (greyed) c.a *= kGreyedAlpha;
      g->set_color(c);
    }
  greyed_ = greyed;
}

}  // namespace tf
