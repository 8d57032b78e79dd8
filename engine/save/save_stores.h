// engine/save/save_stores.h — the two stores a game opens, reachable by scripts as one runtime
// service: `rt.service<SaveStores>()->game` for progress, `->preferences` for the small
// preference store.
#pragma once

#include "engine/save/save_store.h"

namespace tf {

struct SaveStores {
  SaveStore& game;
  SaveStore& preferences;
};

}  // namespace tf
