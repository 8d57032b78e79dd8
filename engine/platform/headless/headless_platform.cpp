/*
 * Feeds scripted input to the game through a queue and draws a frame only when a screenshot is
 * asked for.
 */
#include "engine/platform/headless/headless_platform.h"

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_platform.h"

namespace tf {

// The audio device's warning callback keeps a reference to `log`, so the log must outlive this
// object.
HeadlessPlatform::HeadlessPlatform(const AssetFiles& assets, Log& log, int width, int height, float frame_time)
    : assets_(assets), log_(log), width_(width), height_(height), frame_time_(frame_time),
      audio_(assets, [&log](const std::string& line) { log.warning(line); }) {}

std::vector<InputEvent> HeadlessPlatform::poll_events() {
  std::vector<InputEvent> out(queue_.begin(), queue_.end());
  queue_.clear();
  return out;
}

// Nothing is drawn or counted here; the clock moves only through tick().
void HeadlessPlatform::present(const DrawList&) {}

bool HeadlessPlatform::screenshot(const DrawList& list, const std::string& file) {
  std::string error;
  // The drawing's own warnings (a picture or font that cannot be used) go to the game's log.
  if (!render_draw_list_to_png(list, assets_, file, error, &log_)) {
    log_.error("screenshot " + file + ": " + error);
    return false;
  }
  return true;
}

// The new size is visible at once, even before the event is polled.
void HeadlessPlatform::resize(int width, int height) {
  width_ = width;
  height_ = height;
  queue_.push_back(ScreenResized{width, height});
}

}  // namespace tf
