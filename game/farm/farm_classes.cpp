/*
 * Puts the farm's scripts into the class registry, each under a string equal to its C++ class
 * name. The describe functions of two small shop classes also live here, and each gives the class
 * builder one field. The registering function keeps no state of its own.
 */
#include "game/farm/farm_classes.h"

#include "engine/data/class_builder.h"
#include "game/farm/camera_floor.h"
#include "game/farm/my_farm_logistics_script.h"
#include "game/farm/shop_data_scripts.h"
#include "game/farm/shop_entity_p_script.h"
#include "game/farm/shop_items.h"
#include "game/farm/shop_panel_handler.h"
#include "game/farm/shop_tab.h"
#include "game/farm/shop_ui_helper.h"
#include "game/farm/spot_plus.h"

namespace tf {

void MyFarmShopButton::describe(ClassBuilder<MyFarmShopButton>& c) {
  c.field("ButtonsToClick", &MyFarmShopButton::ButtonsToClick);
}

void ShopModuleAspectScaler::describe(ClassBuilder<ShopModuleAspectScaler>& c) {
  c.field("BuildingPrefabs", &ShopModuleAspectScaler::BuildingPrefabs);
}

// The string is written apart from the type, so renaming a class in C++ leaves its registered name
// as it was.
void register_farm_classes() {
  register_class<MyFarmLogisticsScript>("MyFarmLogisticsScript");
  register_class<ShopItems>("ShopItems");
  register_class<ShopPanelHandler>("ShopPanelHandler");
  register_class<ShopUIHelper>("ShopUIHelper");
  register_class<ShopEntityPScript>("ShopEntityPScript");
  register_class<MyFarmShopButton>("MyFarmShopButton");
  register_class<ShopModuleAspectScaler>("ShopModuleAspectScaler");
  register_class<CameraFloor>("CameraFloor");
  register_class<ShopTab>("ShopTab");
  register_class<SpotPlus>("SpotPlus");
}

}  // namespace tf
