// game/farm/shop_entity_p_script.h — one entry of the farm shop, on the entry template's root
// (which also carries the entry's Button). SetupEntity fills it from its catalogue record: the
// picture, the price in digits and as that many small stars (PriceStarSprite, made under
// PriceStars, whose layout group places them; none above kMostPriceStars, where only the digits
// count), the price, and the record's name as the entry object's name (the name the farm is told
// when the entry is bought).
//
// What the entry is to the child (SetState, from the shop):
//   ForSale  the price shows (PriceBadge), tappable;
//   TooDear  the price shows, greyed, not tappable (a press is refused: the shop answers it);
//   Owned    the child's already: no price, the tick (OwnedMark), tappable, free;
//   Shown    what the farm shows now: no price, the tick and the glow (ShownMark), not tappable.
// PriceBadge, OwnedMark and ShownMark are optional; without a PriceBadge the price label's object
// is what shows and hides.
//
// The picture stands on the bottom edge of the area its parent gives it: a picture wider than
// that area (a strip of ground) is given the area's lower part, so it lies along the bottom as it
// does on the farm; a sky or a building keeps the whole area. With "preserveAspect" on the image
// it is never stretched.
//
// A greyed entry draws every picture and label under it at kGreyedAlpha of its own colour.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/sprite_ref.h"
#include "engine/ui/button.h"

namespace tf {

template <class T>
class ClassBuilder;
class Graphic;
class Image;
class Text;
struct ShopEntity;

class ShopEntityPScript : public Component {
 public:
  static constexpr float kGreyedAlpha = 0.35f;
  static constexpr int kMostPriceStars = 10;

  enum class EntryState { ForSale, TooDear, Owned, Shown };

  /// Its look already shows its state. Told here, not by the engine: the state is set from
  /// outside (the shop's late update, SetState), in a member that is no field.
  bool quiet() const override;
  static void describe(ClassBuilder<ShopEntityPScript>& c);

  /// Fills the entry from its record (see above).
  void SetupEntity(const ShopEntity& shopEntity);
  /// Sets what the entry is to the child; its button is interactable exactly for ForSale and
  /// Owned. The look follows in the late update.
  void SetState(EntryState state);
  EntryState State() const { return state_; }
  /// The small stars made for the price.
  int PriceStarCount() const { return static_cast<int>(stars_.size()); }

  // Designer-set parts of the template.
  Ref<Image> ShopImage;
  Ref<Text> PriceText;
  ObjectRef PriceStars;
  SpriteRef PriceStarSprite;
  ObjectRef PriceBadge, OwnedMark, ShownMark;
  /// The price in stars, from the record.
  int32_t Price = 0;

 protected:
  void late_update() override;

 private:
  void stand_picture_on_bottom();
  void make_price_stars(int count);
  void show_state();
  void show_greyed(bool greyed);

  struct Look {
    Ref<Graphic> graphic;
    Color color;
  };
  std::vector<Look> looks_;  // every graphic under the entry with its own colour, taken once
  std::vector<ObjectRef> stars_;
  EntryState state_ = EntryState::ForSale;
  std::optional<EntryState> shown_;  // the state the look shows
  std::optional<ButtonColors> button_colors_;  // the button's own colours, taken once
  bool greyed_ = false;
};

}  // namespace tf
