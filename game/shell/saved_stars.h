// game/shell/saved_stars.h — a star count read back from the save store. A count outside 0 to
// kMaxSavedStars is no count the game can have written (a damaged or edited save): it is brought
// into that range, with one warning, so that the sums that show and change it cannot overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tf {

class Log;
class SaveStore;

/// The most stars a saved count may hold.
inline constexpr int32_t kMaxSavedStars = 1'000'000;

/// The count saved under `key`, in 0..kMaxSavedStars; empty when there is none. A count that had
/// to be moved into range is named in `log` at warning level.
std::optional<int32_t> saved_star_count(SaveStore& store, const std::string& key, Log& log);

}  // namespace tf
