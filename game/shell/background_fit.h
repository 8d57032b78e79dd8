// game/shell/background_fit.h — scales the sprite on its object, keeping its shape, so that it
// covers everything the main camera shows: a scene's background fills the screen on every shape
// (cropped at the sides or at the top and bottom, never stretched). Runs when its object is
// created and again whenever the screen's size changes; put it after the fitted camera in the
// scene, so that the camera has its size by then.
#pragma once

#include "engine/core/component.h"
#include "engine/render/screen.h"

namespace tf {

class BackgroundFit : public Component, public ScreenSizeListener {
 public:
  /// Scales the object (x and y alike) to cover the main camera's view; nothing without a camera
  /// or a sprite.
  void Fit();
  void on_screen_size_changed(int, int) override { Fit(); }

 protected:
  void awake() override { Fit(); }
};

}  // namespace tf
