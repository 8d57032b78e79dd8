#include "game/farm/garden_plants_to_grow.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void PlantsToGrow::describe(ClassBuilder<PlantsToGrow>& c) {
  c.field("Plant1", &PlantsToGrow::Plant1).field("Plant2", &PlantsToGrow::Plant2).field("Plant3", &PlantsToGrow::Plant3);
  c.min_items("Plant1", &PlantsToGrow::Plant1, 3)
      .min_items("Plant2", &PlantsToGrow::Plant2, 3)
      .min_items("Plant3", &PlantsToGrow::Plant3, 3);
}

void PlantsToGrow::awake() {
  for (const auto* plant : {&Plant1, &Plant2, &Plant3})
    for (const ObjectRef& o : *plant) o.set_active(false);
}

const std::vector<ObjectRef>& PlantsToGrow::GrowPlant(const std::string& activePlant) const {
  for (const auto* plant : {&Plant1, &Plant2, &Plant3}) {
    const Object* seedling = plant->empty() ? nullptr : (*plant)[0].get();
    if (seedling && seedling->active_self() && seedling->name().find(activePlant) != std::string::npos) return *plant;
  }
  return Plant1;
}

void PlantsToGrow::ActivateGrowthStages(const std::vector<ObjectRef>& plantToGrow, float timer,
                                        float timeToGrowthStage2, float timeToGrowthStage3) {
  if (plantToGrow.size() < 3) return;
  // Each stage shown or hidden once: the middle one is not shown and hidden again every frame
  // of the last stage (each time waking what it carries and putting it to sleep again).
  const bool middle = timer >= timeToGrowthStage2, last = timer >= timeToGrowthStage3;
  if (middle) plantToGrow[0].set_active(false);
  if (middle || last) plantToGrow[1].set_active(middle && !last);
  if (last) plantToGrow[2].set_active(true);
}

}  // namespace tf
