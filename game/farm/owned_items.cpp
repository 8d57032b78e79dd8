/*
 * Keeps owned names with their kinds in the order they were added, matching a name only by its
 * exact spelling.
 */
#include "game/farm/owned_items.h"

#include <algorithm>

namespace tf {

const char* OwnedItems::kind_name(Kind kind) {
  switch (kind) {
    case Kind::Sky: return "sky";
    case Kind::Ground: return "ground";
    case Kind::Building: return "building";
  }
  return "";
}

bool OwnedItems::load(const SaveStore& store) {
  std::optional<SaveMap> saved = store.get_map(kKey);
  items_ = saved ? std::move(*saved) : SaveMap{};
  // Moving the map out leaves the optional engaged, so a loaded set still gives true here, as does
  // a missing key.
  return saved || !store.has_key(kKey);
}

bool OwnedItems::owns(const std::string& thing) const {
  return !thing.empty() &&
         std::any_of(items_.begin(), items_.end(), [&](const auto& entry) { return entry.first == thing; });
}

void OwnedItems::add(const std::string& thing, Kind kind) {
  if (thing.empty() || owns(thing)) return;
  items_.emplace_back(thing, kind_name(kind));
}

}  // namespace tf
