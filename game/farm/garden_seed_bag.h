// game/farm/garden_seed_bag.h — the garden's three seed bags, one array each: element 0 is the
// bag's normal look and carries its box collider (the touch target, tagged "MyFarm_SeedBag"),
// element 1 its lit look. Checked at load: each bag has both looks, and its name is longer than
// the three characters that the seed name leaves off ("carrot_bag" is the bag of "carrot_").
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class SeedBag : public Component {
 public:
  static constexpr const char* kTag = "MyFarm_SeedBag";
  static void describe(ClassBuilder<SeedBag>& c);

  /// Enables the bags' colliders, or disables them when `toggleDisable` is true.
  void ToggleBagsCollider(bool toggleDisable);
  /// The seed names: every shown object tagged kTag, in scene order, without its last three
  /// characters.
  std::vector<std::string> GetSeedNames() const;

  std::vector<ObjectRef> SeedBag1, SeedBag2, SeedBag3;
};

}  // namespace tf
