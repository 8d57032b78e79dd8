/*
 * Enters the garden, chicken coop and barn scripts in the class registry, each under a string
 * equal to its C++ type name. The calls hold no state of their own; the fields, operations and
 * checks of a class come from that class's own describe(). Several headers are named differently
 * from the class they supply, so a class is better looked up by its type than by its file.
 */
#include "game/farm/farm_attraction_classes.h"

#include "engine/data/class_builder.h"
#include "game/farm/barn_clicked_door.h"
#include "game/farm/barn_doors.h"
#include "game/farm/barn_lada_script.h"
#include "game/farm/barn_reg_script.h"
#include "game/farm/barn_sound.h"
#include "game/farm/chicken_coop_script.h"
#include "game/farm/chicken_egg_script.h"
#include "game/farm/chicken_radio_script.h"
#include "game/farm/chicken_regulars_script.h"
#include "game/farm/chicken_stand_script.h"
#include "game/farm/garden_click_handler_script.h"
#include "game/farm/garden_grow_regular_script.h"
#include "game/farm/garden_grow_sound.h"
#include "game/farm/garden_harvest_target.h"
#include "game/farm/garden_objects_to_harvest.h"
#include "game/farm/garden_plants_to_grow.h"
#include "game/farm/garden_seed_bag.h"
#include "game/farm/watercan_animate_controller.h"
#include "game/farm/watercan_sprinkling_collision.h"

namespace tf {

void register_farm_attraction_classes() {
  // Its describe() adds a check that the four classes registered right after it sit on the same
  // object, so these five belong together and none of them can be dropped alone.
  register_class<GrowRegularScript>("GrowRegularScript");
  register_class<SeedBag>("SeedBag");
  register_class<PlantsToGrow>("PlantsToGrow");
  register_class<ObjectsToHarvest>("ObjectsToHarvest");
  register_class<GrowSound>("GrowSound");
  register_class<HarvestTargetCollider>("HarvestTargetCollider");
  register_class<ClickHandlerScript>("ClickHandlerScript");
  register_class<WatercanAnimateController>("WatercanAnimateController");
  register_class<SprinklingCollision>("SprinklingCollision");
  register_class<ChickenCoopScript>("ChickenCoopScript");
  register_class<ChickenRadioScript>("ChickenRadioScript");
  register_class<ChickenStandScript>("ChickenStandScript");
  register_class<EggPrefabScript>("EggPrefabScript");
  register_class<ChickenRegularsScript>("ChickenRegularsScript");
  register_class<BarnRegScript>("BarnRegScript");
  register_class<ClickedDoor>("ClickedDoor");
  register_class<BarnDoors>("BarnDoors");
  register_class<BarnSound>("BarnSound");
  register_class<LadaScript>("LadaScript");
}

}  // namespace tf
