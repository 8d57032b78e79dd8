// engine/ui/ui_layout.h — the layout pass: places every rect of a tree from its fields, after
// the layout group of its parent has arranged it. Hidden objects are placed too (so a script may
// read their positions); only active, enabled groups arrange, and only their active children.
//
// Laying out a tree whose inputs have not changed changes nothing (a rect placed once stays where
// it is; a group whose slots are the same writes nothing), so the frame's pass lays out only what
// changed since a canvas was last laid out, found from the objects' change stamps
// (Object::changed_at): a subtree in which nothing changed, under objects that did not change
// either, is skipped whole; a canvas whose rect (the screen, its reference size) or whose
// ancestors changed is laid out whole, as is one never laid out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace tf {

class Camera;
class Canvas;
class Object;

/// Lays out `root` and everything under it, parents before children. A canvas found below `root`
/// is left to its own layout. Returns the number of rects placed.
size_t lay_out_tree(Object& root);

/// Lays out what under `root` changed at or after change stamp `since` (Runtime::change_stamp):
/// `root` itself, each child whose subtree changed, and the whole subtree below any object that
/// itself changed (before or while it was placed). Returns the number of rects placed.
size_t lay_out_changes(Object& root, uint64_t since);

/// The frame's one layout pass (the frame's Layout step, which install_ui gives it, and after a
/// scene load):
/// each active canvas, in scene order, follows the main camera and lays out what changed under it.
/// The canvases and the main camera are searched for again only when the hierarchy changed
/// (Runtime::hierarchy_version). Also the service `rt.service<LayoutPass>()`.
class LayoutPass : public FrameSystem {
 public:
  void run_step(FrameStep step, Runtime& rt) override {
    if (step == FrameStep::Layout) run(rt);
  }
  void run(Runtime& rt);

  /// Rects placed by the last run (0 when nothing under any canvas changed), and by all runs.
  size_t rects_placed_last() const { return placed_last_; }
  uint64_t rects_placed_total() const { return placed_total_; }
  uint64_t runs() const { return runs_; }
  /// One line of these counts, for a log.
  std::string summary() const;

 private:
  uint64_t version_ = UINT64_MAX;  // the hierarchy version the search below was made at
  std::vector<Canvas*> canvases_;
  Camera* camera_ = nullptr;
  size_t placed_last_ = 0;
  uint64_t placed_total_ = 0;
  uint64_t runs_ = 0;
};

/// Runs the layout pass of the runtime (its LayoutPass service, or a passing one without it).
void lay_out_all_canvases(Runtime& rt);

}  // namespace tf
