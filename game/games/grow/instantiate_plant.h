// game/games/grow/instantiate_plant.h — knows the planting spots and the plant templates, works
// out the seeds per order from the seed name on every frame, and plants a seed at the spot that
// belongs to its number.
//
// The spots are the objects tagged "Respawn", sorted bytewise by name; the templates are every
// template under "Prefabs/Growgame". Both are taken afresh before the first frame of each visit
// (shared with ClickSeedBag). "califlower" orders 3 seeds at spots 1, 2, 5 of the sorted list;
// every other kind 5 seeds at 1, 0, 3, 4, 5. Fewer than six spots plant nothing and say so in
// the log at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"

namespace tf {

template <class T>
class ClassBuilder;

class InstantiatePlant : public Component {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Growgame";
  static constexpr const char* kSpawnTag = "Respawn";
  static constexpr const char* kThreeSeedKind = "califlower";
  static constexpr size_t kSpotsNeeded = 6;

  static void describe(ClassBuilder<InstantiatePlant>& c);

  /// 3 for "califlower" exactly, else 5.
  static void DecideAmountToInstantiate(const std::string& seedName);
  /// The seeds an order of `seedName` takes: 3 of the three-seed kind, 5 of any other.
  static int SeedsFor(const std::string& seedName) { return seedName == kThreeSeedKind ? 3 : 5; }
  /// The planting spots for the current seeds per order, as positions in the sorted spot list, in
  /// planting order; empty for a count other than 3 or 5.
  static std::vector<size_t> SpotOrder(int seedsPerOrder);
  /// Plants seed number `index` of the order: a copy of the one template whose upper-cased name
  /// contains `instantiatePlant`, exactly on its spot. nullptr when the spot or the template is
  /// missing (also when `transform` holds fewer spots than the order uses).
  static Object* InstantiateAPlant(const std::vector<ObjectRef>& transform, std::string_view instantiatePlant,
                                   int index, const std::vector<TemplateRef>& templates);
  static const std::vector<ObjectRef>& GetTransforms() { return _spawnPointsTransform; }
  static const std::vector<TemplateRef>& GetObjectsToInstantiate() { return _objectsToInstantiate; }

  static int AmountSeedsToInstantiate;
  static std::vector<ObjectRef> _spawnPointsTransform;
  static std::vector<TemplateRef> _objectsToInstantiate;
  static std::string SeedName;

  int showAmountSeedsToInstantiate = 0;
  std::vector<ObjectRef> SpawnPoints;
  /// Designer-set; the sorted spots are appended to it before the first frame.
  std::vector<ObjectRef> SpawnPointsTransform;
  std::vector<TemplateRef> ObjectsToInstantiate;

 protected:
  void start() override;
  void update() override;
};

}  // namespace tf
