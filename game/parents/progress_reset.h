// game/parents/progress_reset.h — forgetting the child's progress: the stars (and the stars per
// game), the farm's purchases and placements and the first-visit flags, that is every key of the
// progress store. The preferences (sound, the time limit) stay.
// The store is emptied in one change, so the frame's commit writes it in one atomic write: a game
// killed at any moment leaves the old progress on disk or none of it, never a part.
#pragma once

namespace tf {

class Runtime;

/// Empties the progress store and sets the live profile back to a first start.
void reset_progress(Runtime& rt);

}  // namespace tf
