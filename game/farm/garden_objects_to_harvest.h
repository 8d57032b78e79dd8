// game/farm/garden_objects_to_harvest.h — the fruits of the garden's three plants, each with a
// MoveToLocation aimed at the basket. All are hidden on creation.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class ObjectsToHarvest : public Component {
 public:
  static void describe(ClassBuilder<ObjectsToHarvest>& c);

  /// The first fruit list whose first fruit is named after `activePlant`; harvest1 if none is.
  const std::vector<ObjectRef>& GetObjects(const std::string& activePlant) const;
  /// From `timer` at `maxTimer` on every fruit is shown.
  static void ActivateHarvestObjects(const std::vector<ObjectRef>& harvestObjects, float timer, float maxTimer);

  std::vector<ObjectRef> harvest1, harvest2, harvest3;

 protected:
  void awake() override;
};

}  // namespace tf
