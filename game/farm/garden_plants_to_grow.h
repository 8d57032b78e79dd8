// game/farm/garden_plants_to_grow.h — the stage objects of the garden's three plants: element 0
// the seedling, 1 the middle stage, 2 the final stage. All are hidden on creation.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class PlantsToGrow : public Component {
 public:
  static void describe(ClassBuilder<PlantsToGrow>& c);

  /// The first plant whose seedling is shown and named after `activePlant`; Plant1 if none is.
  const std::vector<ObjectRef>& GrowPlant(const std::string& activePlant) const;
  /// From `timer` at `timeToGrowthStage2` on the middle stage replaces the seedling, and from
  /// `timeToGrowthStage3` on the final stage replaces the middle one (both in one long frame).
  static void ActivateGrowthStages(const std::vector<ObjectRef>& plantToGrow, float timer, float timeToGrowthStage2,
                                   float timeToGrowthStage3);

  std::vector<ObjectRef> Plant1, Plant2, Plant3;

 protected:
  void awake() override;
};

}  // namespace tf
