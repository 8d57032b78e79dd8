// game/farm/shop_ui_helper.h — the farm shop's interface parts that a sale closes, kept beside
// ShopPanelHandler on the shop's object: the panels a building entry closes, the shop's outer
// panel, the catalogue panels and the button that opens and closes the shop (a ToggleButton).
// It has no behaviour of its own; ShopPanelHandler copies the four fields before its first frame.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class ShopUIHelper : public Component {
 public:
  static void describe(ClassBuilder<ShopUIHelper>& c);

  const std::vector<ObjectRef>& GetBuildingAddPanels() const { return buildingAddPanels; }
  ObjectRef GetShopWrapper() const { return shopWrapper; }
  const std::vector<ObjectRef>& GetShopItemPanels() const { return shopItemPanels; }
  ObjectRef GetBuyMenuButton() const { return BuyMenuButton; }

  // Designer-set.
  std::vector<ObjectRef> buildingAddPanels;
  ObjectRef shopWrapper;
  std::vector<ObjectRef> shopItemPanels;
  ObjectRef BuyMenuButton;
};

}  // namespace tf
