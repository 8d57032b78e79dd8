// game/farm/shop_entity_p_script.h — one entry of the farm shop, on the entry template's root
// (which also carries the entry's Button). SetupEntity fills it from its catalogue record: the
// picture, the price in digits beside the star, the price, and the record's name as the entry
// object's name (the name the farm is told when the entry is bought).
//
// The picture stands on the bottom edge of the area its parent gives it: a picture wider than
// that area (a strip of ground) is given the area's lower part, so it lies along the bottom as it
// does on the farm; a sky or a building keeps the whole area. With "preserveAspect" on the image
// it is never stretched.
//
// An entry the child cannot afford looks greyed: while its button is not interactable every
// picture and label under the entry is drawn at kGreyedAlpha of its own colour.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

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

  /// Its look already follows its button's state.
  bool quiet() const override;
  static void describe(ClassBuilder<ShopEntityPScript>& c);

  /// Fills the entry from its record (see above).
  void SetupEntity(const ShopEntity& shopEntity);

  // Designer-set parts of the template.
  Ref<Image> ShopImage;
  Ref<Text> PriceText;
  /// The price in stars, from the record.
  int32_t Price = 0;

 protected:
  void late_update() override;

 private:
  void stand_picture_on_bottom();
  void show_greyed(bool greyed);

  struct Look {
    Ref<Graphic> graphic;
    Color color;
  };
  std::vector<Look> looks_;  // every graphic under the entry with its own colour, taken once
  bool greyed_ = false;
};

}  // namespace tf
