/*
 * Keeps three fruit lists, hides them at creation, hands out the one that belongs to a plant name
 * and shows a list once its time has come. The round itself, and the hiding of harvested fruits,
 * is run by the caller.
 */
#include "game/farm/garden_objects_to_harvest.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/behaviours/move_to_location.h"

namespace tf {

void ObjectsToHarvest::describe(ClassBuilder<ObjectsToHarvest>& c) {
  c.field("harvest1", &ObjectsToHarvest::harvest1)
      .field("harvest2", &ObjectsToHarvest::harvest2)
      .field("harvest3", &ObjectsToHarvest::harvest3);
  c.min_items("harvest1", &ObjectsToHarvest::harvest1, 1)
      .min_items("harvest2", &ObjectsToHarvest::harvest2, 1)
      .min_items("harvest3", &ObjectsToHarvest::harvest3, 1);
  // A fruit without a mover could not be counted as harvested, and the garden's round would not
  // end.
  c.check([](const ObjectsToHarvest& s) -> std::string {
    for (const auto* list : {&s.harvest1, &s.harvest2, &s.harvest3})
      for (const ObjectRef& ref : *list)
        if (const Object* fruit = ref.get(); fruit && !fruit->get_component<MoveToLocation>())
          return "fruit " + fruit->name() + " has no MoveToLocation to reach the basket";
    return "";
  });
}

void ObjectsToHarvest::awake() {
  for (const auto* list : {&harvest1, &harvest2, &harvest3})
    for (const ObjectRef& o : *list) o.set_active(false);
}

// Matches by name alone, since the fruits are still hidden when a round asks for them.
const std::vector<ObjectRef>& ObjectsToHarvest::GetObjects(const std::string& activePlant) const {
  for (const auto* list : {&harvest1, &harvest2, &harvest3}) {
    const Object* first = list->empty() ? nullptr : (*list)[0].get();
    if (first && first->name().find(activePlant) != std::string::npos) return *list;
  }
  return harvest1;
}

void ObjectsToHarvest::ActivateHarvestObjects(const std::vector<ObjectRef>& harvestObjects, float timer, float maxTimer) {
  // Past the time this shows all fruits on each call, including ones hidden since.
  if (timer < maxTimer) return;
  for (const ObjectRef& o : harvestObjects) o.set_active(true);
}

}  // namespace tf
