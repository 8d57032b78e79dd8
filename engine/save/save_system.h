// engine/save/save_system.h — ties save stores to the frame: at the very end of every frame (after
// the destroys and a scene load, so the new scene's Awake writes count too) each store commits, so
// all writes of one frame reach the disk in one atomic write per store.
//
//   install_saves(rt, stores);   // also makes `stores` the service rt.service<SaveStores>()
#pragma once

#include <vector>

#include "engine/core/runtime.h"
#include "engine/save/save_stores.h"

namespace tf {

class SaveSystem : public FrameSystem {
 public:
  explicit SaveSystem(std::vector<SaveStore*> stores) : stores_(std::move(stores)) {}
  void run_step(FrameStep, Runtime&) override {}
  /// Commits every store.
  void frame_ended(Runtime& rt) override;

 private:
  std::vector<SaveStore*> stores_;
};

/// Installs the commit at the end of each frame for both stores and sets the SaveStores service.
/// The stores must outlive the runtime. A second call returns the installed system.
SaveSystem& install_saves(Runtime& rt, SaveStores& stores);

}  // namespace tf
