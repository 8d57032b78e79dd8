// game/farm/shop_items.h — the farm's catalogue of what it can show, beside MyFarmLogisticsScript
// on the farm's controller object: the sky and ground sprites and the building objects.
// Lookups are by the item name the shop reports: a sprite whose name contains it, a building
// whose lower-cased name contains it (so "bu_house" finds "BU_house"). An empty name finds
// nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;
class Object;

class ShopItems : public Component {
 public:
  static void describe(ClassBuilder<ShopItems>& c);

  /// The first sprite of EnvironmentItems, in list order, whose name contains `item`, or nullptr.
  const Sprite* FindEnvironmentSprite(const std::string& item) const;
  /// The first building of BuildingItems, in list order, whose lower-cased name contains `item`,
  /// or nullptr. Valid until the end of the frame.
  Object* FindBuilding(const std::string& item) const;

  // Designer-set.
  std::vector<SpriteRef> EnvironmentItems;
  std::vector<ObjectRef> BuildingItems;
};

}  // namespace tf
