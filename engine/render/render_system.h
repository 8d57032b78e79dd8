// engine/render/render_system.h — builds the frame's draw list at FrameStep::Render and owns the
// sprite library and the screen (both also services of the runtime).
// Drawing order: every active, enabled Drawable in scene order, sorted stably by sorting layer,
// then order, then depth (farther first); equal keys keep scene order. The clear colour is the
// main camera's background. Without a main camera the list is empty (one warning in the log).
// A backend that needs no picture on most frames (headless) turns off build_every_frame and asks
// for a list only when it wants one, so those frames cost nothing here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/asset_files.h"
#include "engine/platform/draw_list.h"
#include "engine/render/screen.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_library.h"

namespace tf {

class RenderSystem : public FrameSystem {
 public:
  /// Scans the sprites of `files` at once; `rt` must outlive the system (it owns it).
  RenderSystem(Runtime& rt, const AssetFiles& files);

  void run_step(FrameStep step, Runtime& rt) override;
  /// 0 until the lists built every frame have come out equal twice in a row (a picture that just
  /// changed may go on changing, or start a script's reaction); then infinity.
  double next_change(const Runtime& rt) const override;

  SpriteLibrary& sprites() { return sprites_; }
  Screen& screen() { return screen_; }

  /// On (the default): a list is built every frame. Off: only when request_draw_list() asked.
  void set_build_every_frame(bool on) { build_every_frame_ = on; }
  bool build_every_frame() const { return build_every_frame_; }
  /// Builds a list at the next Render step even when build_every_frame is off (once).
  void request_draw_list() { requested_ = true; }
  /// Builds the list from the scene as it is now and returns it (also kept as last_draw_list()).
  /// Outside the frame it first runs the frame's Layout step when that has not run in this frame
  /// yet (Runtime::catch_up), so a picture is always of a laid-out scene.
  const DrawList& build_draw_list(Runtime& rt);
  /// The list built last (empty before the first). Valid until the next build.
  const DrawList& last_draw_list() const { return list_; }
  /// The runtime's frame_count() when the last list was built (0: never).
  uint64_t last_built_frame() const { return built_frame_; }

 private:
  struct Entry {
    SortKey key;
    double depth_steps;  // of key.depth
    const Drawable* drawable;
  };
  SpriteLibrary sprites_;
  Screen screen_;
  DrawList list_;
  DrawList previous_;       // the list of the frame before, to see whether the picture changed
  std::vector<Entry> entries_;  // the drawables of the list being built, in drawing order
  int unchanged_lists_ = 0;  // lists in a row equal to the one before
  bool build_every_frame_ = true;
  bool requested_ = false;
  bool warned_no_camera_ = false;
  uint64_t built_frame_ = 0;
};

}  // namespace tf
