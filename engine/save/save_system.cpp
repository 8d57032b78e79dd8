/*
 * Registers both stores with a runtime, then commits each one at every frame's end; a repeat
 * install ignores its `stores` argument.
 */
#include "engine/save/save_system.h"

#include <memory>

namespace tf {

void SaveSystem::frame_ended(Runtime&) {
  for (SaveStore* s : stores_) s->commit();
}

SaveSystem& install_saves(Runtime& rt, SaveStores& stores) {
  if (auto* installed = rt.service<SaveSystem>()) return *installed;
  rt.set_service<SaveStores>(&stores);
  return rt.install(std::make_unique<SaveSystem>(std::vector<SaveStore*>{&stores.game, &stores.preferences}), {});
}

}  // namespace tf
