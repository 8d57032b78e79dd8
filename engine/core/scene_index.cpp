#include "engine/core/scene_index.h"

namespace tf {

size_t SceneIndex::new_slot() {
  static size_t slots = 0;
  return slots++;
}

}  // namespace tf
