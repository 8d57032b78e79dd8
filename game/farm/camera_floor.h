// game/farm/camera_floor.h — raises or lowers the camera on its object so that the bottom edge of
// the screen is at world y = `floor`, whatever the screen's shape: with the fitted width fixed
// (CameraFit, earlier on the same object), a scene laid out on the ground keeps its ground on the
// screen's bottom edge, and taller screens show more sky. Runs when the object is created and
// whenever the screen's size changes, after CameraFit; then fits again so that CameraFit's points
// describe the camera where it now stands.
#pragma once

#include "engine/core/component.h"
#include "engine/render/screen.h"

namespace tf {

template <class T>
class ClassBuilder;

class CameraFloor : public Component, public ScreenSizeListener {
 public:
  static void describe(ClassBuilder<CameraFloor>& c);

  /// Puts the camera's bottom edge at `floor`; nothing without a camera on the object.
  void StandOnFloor();
  void on_screen_size_changed(int, int) override { StandOnFloor(); }

  /// World y of the screen's bottom edge.
  float floor = 0;

 protected:
  void awake() override { StandOnFloor(); }
};

}  // namespace tf
