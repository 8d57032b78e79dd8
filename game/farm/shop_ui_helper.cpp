/*
 * Exposes the designer-set references under their scene field names; ShopPanelHandler reads them
 * through the getters in its start().
 */
#include "game/farm/shop_ui_helper.h"

#include "engine/data/class_builder.h"

namespace tf {

void ShopUIHelper::describe(ClassBuilder<ShopUIHelper>& c) {
  c.field("buildingAddPanels", &ShopUIHelper::buildingAddPanels)
      .field("shopWrapper", &ShopUIHelper::shopWrapper)
      .field("shopItemPanels", &ShopUIHelper::shopItemPanels)
      .field("BuyMenuButton", &ShopUIHelper::BuyMenuButton);
}

}  // namespace tf
