// game/farm/shop_data_scripts.h — two scripts of the farm shop that only carry designer-set data
// and do nothing with it: the buttons a shop button stands for, and the building templates the
// shop's layout was sized for.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class MyFarmShopButton : public Component {
 public:
  static void describe(ClassBuilder<MyFarmShopButton>& c);
  std::vector<ObjectRef> ButtonsToClick;
};

class ShopModuleAspectScaler : public Component {
 public:
  static void describe(ClassBuilder<ShopModuleAspectScaler>& c);
  std::vector<ObjectRef> BuildingPrefabs;
};

}  // namespace tf
