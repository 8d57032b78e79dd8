#include "engine/render/screen.h"

#include <string>

#include "engine/core/runtime.h"

namespace tf {

void Screen::set_size(int width, int height, float pixels_per_mm) {
  if (width <= 0 || height <= 0) {
    rt_.log().debug("screen: ignored size " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  if (!(pixels_per_mm > 0)) pixels_per_mm = 0;
  if (width == width_ && height == height_ && pixels_per_mm == pixels_per_mm_) return;
  width_ = width;
  height_ = height;
  pixels_per_mm_ = pixels_per_mm;
  // Collected first: a listener may show, hide or add objects while it is told.
  std::vector<SceneIndex::Entry<ScreenSizeListener>> listeners = rt_.scene_index()->all<ScreenSizeListener>();
  for (const auto& l : listeners)
    if (l.component->active_and_enabled()) l.as->on_screen_size_changed(width_, height_);
}

}  // namespace tf
