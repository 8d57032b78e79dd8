// game/shell/camera_fit.h — makes the camera on its object show a fixed width of the world
// (UnitsForWidth), whatever the screen's shape; the visible height follows. Also works out the
// nine reference points of the visible rectangle (corners, edge midpoints, centre) for
// CameraAnchor. CameraFit::Instance is the camera fitted last.
// The fit runs when the object is created and again whenever the screen's size changes (a desktop
// window being resized). A screen without size or a width of 0 or less skips the fit with a log
// line and leaves the camera as it was.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/screen.h"

namespace tf {

template <class T>
class ClassBuilder;

class CameraFit : public Component, public ScreenSizeListener {
 public:
  static void describe(ClassBuilder<CameraFit>& c);

  /// The camera fitted last, or nullptr. Valid until the end of the frame.
  static CameraFit* Instance() { return instance.get(); }
  static Ref<CameraFit> instance;

  /// Fits the camera to the current screen; false (and a log line) when it cannot.
  bool ComputeResolution();

  // World units.
  float Width() const { return _width; }
  float Height() const { return _height; }
  Vec3 BottomLeft() const { return _bl; }
  Vec3 BottomCenter() const { return _bc; }
  Vec3 BottomRight() const { return _br; }
  Vec3 MiddleLeft() const { return _ml; }
  Vec3 MiddleCenter() const { return _mc; }
  Vec3 MiddleRight() const { return _mr; }
  Vec3 TopLeft() const { return _tl; }
  Vec3 TopCenter() const { return _tc; }
  Vec3 TopRight() const { return _tr; }

  void on_screen_size_changed(int width, int height) override;

  float UnitsForWidth = 1;
  float _width = 0, _height = 0;
  Vec3 _bl, _bc, _br, _ml, _mc, _mr, _tl, _tc, _tr;

 protected:
  void awake() override;

 private:
  bool fit(int screen_width, int screen_height);
};

}  // namespace tf
