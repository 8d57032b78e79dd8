/*
 * Clamps a saved count, so -5 comes back as 0 and 1500000 as 1000000. The store itself is not
 * corrected here, so the warning returns on each read until a new count is saved.
 */
#include "game/shell/saved_stars.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/save/save_store.h"

namespace tf {

std::optional<int32_t> saved_star_count(SaveStore& store, const std::string& key, Log& log) {
  const std::optional<int32_t> saved = store.get_int(key);
  if (!saved) return std::nullopt;
  const int32_t count = std::clamp(*saved, int32_t{0}, kMaxSavedStars);
  if (count != *saved)
    log.warning("saved star count " + key + " = " + std::to_string(*saved) + " is outside 0.." +
                std::to_string(kMaxSavedStars) + "; using " + std::to_string(count));
  return count;
}

}  // namespace tf
