// game/farm/owned_items.h — what the child owns on the farm. A sky, a ground or a building, once
// bought, is the child's for good: choosing it again is free. The set holds the names of the
// farm's own things (the sprite name of a sky or ground, the object name of a building), in the
// order they were first owned, and is saved as a whole under kKey as a map from that name to its
// kind ("sky", "ground", "building"). A saved name the farm no longer has stays in the set.
//
// MyFarmLogisticsScript keeps it: it adds what the farm shows at start-up (the scene's own sky
// and ground, what "BG", "GR" and the placement map restore) without saving, and saves the whole
// set in the frame that applies an item, so it reaches the store in the same write as the stars
// and the placement.
#pragma once

#include <string>

#include "engine/save/save_store.h"

namespace tf {

class OwnedItems {
 public:
  static constexpr const char* kKey = "FarmOwned";
  enum class Kind { Sky, Ground, Building };

  /// The name of a kind as it is saved.
  static const char* kind_name(Kind kind);

  /// Replaces the set with the one saved in `store`, or an empty one when none is saved. False
  /// when the key holds a value of another type (the set is then empty).
  bool load(const SaveStore& store);
  bool owns(const std::string& thing) const;
  /// Adds `thing` at the end unless it is owned already (an empty name is never owned).
  void add(const std::string& thing, Kind kind);
  /// Writes the whole set under kKey (no write when the store holds it already).
  void save(SaveStore& store) const { store.set_map(kKey, items_); }

  const SaveMap& entries() const { return items_; }

 private:
  SaveMap items_;
};

}  // namespace tf
