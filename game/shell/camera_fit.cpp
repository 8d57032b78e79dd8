/*
 * Turns a screen size in pixels into an orthographic size and nine world points. Creation, a
 * resize and the ComputeResolution operation all end in fit, which makes its checks before its
 * first write, so a failed fit leaves the camera, the points and instance as the previous fit set
 * them.
 */
#include "game/shell/camera_fit.h"

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"

namespace tf {

Ref<CameraFit> CameraFit::instance;

void CameraFit::describe(ClassBuilder<CameraFit>& c) {
  c.field("UnitsForWidth", &CameraFit::UnitsForWidth)
      .op_with("ComputeResolution", [](CameraFit& f, const OpArg&) { f.ComputeResolution(); });
}

void CameraFit::awake() {
  // Tested first, so that an object without a Camera logs no error about a missing screen.
  if (object().get_component<Camera>()) ComputeResolution();
}

void CameraFit::on_screen_size_changed(int width, int height) {
  if (object().get_component<Camera>()) fit(width, height);
}

bool CameraFit::ComputeResolution() {
  const Screen* screen = runtime().service<Screen>();
  if (!screen) {
    runtime().log().error("CameraFit on " + object().name() + ": no screen to fit to; the camera is left as it was");
    return false;
  }
  return fit(screen->width(), screen->height());
}

bool CameraFit::fit(int screen_width, int screen_height) {
  Camera* camera = object().get_component<Camera>();
  if (!camera) return false;
  if (screen_width <= 0 || screen_height <= 0) {
    runtime().log().error("CameraFit on " + object().name() + ": the screen measures " + std::to_string(screen_width) +
                          " x " + std::to_string(screen_height) + " pixels; the camera is left as it was");
    return false;
  }
  // The negated comparison turns away NaN along with 0 and below; isfinite stops infinity.
  if (!(UnitsForWidth > 0) || !std::isfinite(UnitsForWidth)) {
    runtime().log().error("CameraFit on " + object().name() + ": UnitsForWidth is " + std::to_string(UnitsForWidth) +
                          ", it must be above 0; the camera is left as it was");
    return false;
  }
  const float aspect = float(screen_width) / float(screen_height);
  // The orthographic size is half the visible height: with UnitsForWidth 10 on a 1600 by 800
  // screen the aspect is 2, the size 2.5, the height 5 and the width 10.
  camera->set_orthographic_size(1.0f / aspect * UnitsForWidth * 0.5f);
  _height = 2 * camera->orthographic_size();
  _width = _height * aspect;

  // The points are centred on where the object is now; if it moves, they stay behind until the
  // next fit.
  const Vec3 p = object().position();
  const float left = p.x - _width / 2, right = p.x + _width / 2;
  const float bottom = p.y - _height / 2, top = p.y + _height / 2;
  _bl = {left, bottom, 0};
  _bc = {p.x, bottom, 0};
  _br = {right, bottom, 0};
  _ml = {left, p.y, 0};
  _mc = {p.x, p.y, 0};
  _mr = {right, p.y, 0};
  _tl = {left, top, 0};
  _tc = {p.x, top, 0};
  _tr = {right, top, 0};
  // Set last, so that Instance leads to a camera whose points are already worked out.
  instance = ref<CameraFit>();
  return true;
}

}  // namespace tf
