/*
 * Ties the Grow game's component classes to the names they are registered under; the includes
 * supply the class definitions that the template arguments refer to.
 */
#include "game/games/grow/grow_classes.h"

#include "engine/data/class_builder.h"
#include "game/games/grow/bottom_edge_fit.h"
#include "game/games/grow/click_seed_bag.h"
#include "game/games/grow/grow_game_script.h"
#include "game/games/grow/hose_movement.h"
#include "game/games/grow/instantiate_plant.h"
#include "game/games/grow/plant_decider.h"
#include "game/games/grow/seeds_left.h"
#include "game/games/grow/plant_parts.h"
#include "game/games/grow/plant_pref_script.h"
#include "game/games/grow/trigger_randomize_seed.h"

namespace tf {

// The strings are written out by hand, not derived from the types: renaming a C++ class leaves its
// registered name as it was, while editing a string changes it. A new component needs its own
// include and its own line here.
void register_grow_classes() {
  register_class<GrowGameScript>("GrowGameScript");
  register_class<HoseMovement>("HoseMovement");
  register_class<PlantDecider>("PlantDecider");
  register_class<SeedsLeft>("SeedsLeft");
  register_class<TriggerRandomizeSeed>("TriggerRandomizeSeed");
  register_class<ClickSeedBag>("ClickSeedBag");
  register_class<InstantiatePlant>("InstantiatePlant");
  register_class<PlantPrefScript>("PlantPrefScript");
  register_class<PlantPrefCollision>("PlantPrefCollision");
  register_class<PlantPrefHarvest>("PlantPrefHarvest");
  register_class<PlantPrefAnim>("PlantPrefAnim");
  register_class<BottomEdgeFit>("BottomEdgeFit");
}

}  // namespace tf
