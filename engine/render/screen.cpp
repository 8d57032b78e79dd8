#include "engine/render/screen.h"

#include <string>

#include "engine/core/runtime.h"

namespace tf {

void Screen::set_size(int width, int height) {
  if (width <= 0 || height <= 0) {
    rt_.log().debug("screen: ignored size " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Collected first: a listener may show, hide or add objects while it is told.
  std::vector<Component*> listeners;
  for (Object* o : rt_.scene_order(true))
    for (const auto& c : o->components())
      if (dynamic_cast<ScreenSizeListener*>(c.get())) listeners.push_back(c.get());
  for (Component* c : listeners)
    if (c->active_and_enabled()) dynamic_cast<ScreenSizeListener*>(c)->on_screen_size_changed(width_, height_);
}

}  // namespace tf
