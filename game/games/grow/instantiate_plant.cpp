/*
 * Gathers the planting spots and templates in start, derives the seeds per order from the current
 * name in update, and turns a seed number into a spot and then a plant. The lists and the count
 * are static, which lets ClickSeedBag plant without holding an instance. InstantiateAPlant takes
 * the count from that shared state, so an index has meaning only for the order update last saw.
 */
#include "game/games/grow/instantiate_plant.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/behaviours/instantiat_helper.h"
#include "game/games/grow/plant_decider.h"

namespace tf {

int InstantiatePlant::AmountSeedsToInstantiate = 1;
std::vector<ObjectRef> InstantiatePlant::_spawnPointsTransform;
std::vector<TemplateRef> InstantiatePlant::_objectsToInstantiate;
std::string InstantiatePlant::SeedName;

void InstantiatePlant::describe(ClassBuilder<InstantiatePlant>& c) {
  c.field("SpawnPointsTransform", &InstantiatePlant::SpawnPointsTransform)
      .field("showAmountSeedsToInstantiate", &InstantiatePlant::showAmountSeedsToInstantiate)
      .field("SpawnPoints", &InstantiatePlant::SpawnPoints)
      .field("ObjectsToInstantiate", &InstantiatePlant::ObjectsToInstantiate);
}

void InstantiatePlant::start() {
  std::vector<Object*> spots = runtime().find_all_with_tag(kSpawnTag);
  // SpotOrder's positions refer to this order, so renaming a spot in the scene can change where
  // seeds land.
  std::stable_sort(spots.begin(), spots.end(), [](const Object* a, const Object* b) { return a->name() < b->name(); });
  SpawnPoints.clear();
  for (Object* spot : spots) SpawnPoints.push_back(spot->ref());
  // This list is not cleared first, so preset entries shift the positions: with two of them,
  // position 5 is the sorted list's index 3.
  for (Object* spot : spots) SpawnPointsTransform.push_back(spot->ref());
  _spawnPointsTransform = SpawnPointsTransform;
  ObjectsToInstantiate.clear();
  for (const std::string& path : runtime().templates_under(kTemplatePath)) ObjectsToInstantiate.push_back({path});
  _objectsToInstantiate = ObjectsToInstantiate;
  if (_spawnPointsTransform.size() < kSpotsNeeded)
    runtime().log().error("InstantiatePlant: " + std::to_string(_spawnPointsTransform.size()) + " objects tagged " +
                          kSpawnTag + ", the orders need " + std::to_string(kSpotsNeeded) + ": nothing can be planted");
  if (_objectsToInstantiate.empty())
    runtime().log().error(std::string("InstantiatePlant: no plant templates under ") + kTemplatePath);
}

void InstantiatePlant::update() {
  SeedName = PlantDecider::GetSeedName();
  DecideAmountToInstantiate(SeedName);
  showAmountSeedsToInstantiate = AmountSeedsToInstantiate;
}

void InstantiatePlant::DecideAmountToInstantiate(const std::string& seedName) {
  AmountSeedsToInstantiate = SeedsFor(seedName);
}

std::vector<size_t> InstantiatePlant::SpotOrder(int seedsPerOrder) {
  if (seedsPerOrder == 3) return {1, 2, 5};
  if (seedsPerOrder == 5) return {1, 0, 3, 4, 5};
  return {};
}

Object* InstantiatePlant::InstantiateAPlant(const std::vector<ObjectRef>& transform, std::string_view instantiatePlant,
                                            int index, const std::vector<TemplateRef>& templates) {
  std::vector<size_t> spots = SpotOrder(AmountSeedsToInstantiate);
  // Checks the whole order before any seed: with five spots, position 5 already fails seed 0, so
  // no order is left half planted.
  for (size_t position : spots)
    if (position >= transform.size()) return nullptr;  // every listed spot must exist
  // For three seeds, index 2 gives position 5 and index 3 is refused.
  if (index < 0 || static_cast<size_t>(index) >= spots.size()) return nullptr;
  Object* spot = transform[spots[index]].get();
  if (!spot) return nullptr;
  return InstantiatHelper::InstantiateExtender(templates, spot, instantiatePlant);
}

}  // namespace tf
